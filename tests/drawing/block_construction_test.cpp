/*
 * Pins down what createBlock hands out before a document is read: the point set and caption of
 * several block classes, their names, and their default colours and sizes. The later tests take
 * such fresh blocks on to addVertex and toPage, so they lean on the same defaults, such as a
 * polygon's 14 points.
 */
#include <gtest/gtest.h>

#include "drawing/block.h"

namespace qb::drawing {
namespace {

std::vector<std::u16string> namedPoints(const Block& b) {
    std::vector<std::u16string> names;
    // Points without a name of their own carry a generated one starting with BlockPoint; leaving
    // those out makes the rest comparable, in collection order.
    for (const auto& p : b.Points)
        if (!p->Name.starts_with(u"BlockPoint")) names.push_back(p->Name);
    return names;
}

TEST(BlockConstruction, EachClassGetsItsPointSetAndCaption) {
    const std::vector<std::u16string> base{u"lefttop",    u"top",         u"righttop",
                                           u"right",      u"rightbottom", u"bottom",
                                           u"leftbottom", u"left",        u"rotatecenter"};
    struct Case {
        BlockClass cls;
        size_t pointCount;
        bool caption;
        std::vector<std::u16string> named;
    };
    auto with = [&](std::vector<std::u16string> extra) {
        auto names = base;
        names.insert(names.end(), extra.begin(), extra.end());
        return names;
    };
    const Case cases[] = {
        {BlockClass::Block, 13, true, base},
        {BlockClass::Rect, 18, true, base},
        {BlockClass::Ellipse, 18, true, base},
        {BlockClass::KaruMetaImage, 18, true, base},
        {BlockClass::RoundRect, 19, true, with({u"radpoint"})},
        {BlockClass::Polygon, 14, true, base},
        {BlockClass::FillBezier, 14, true, base},
        {BlockClass::TextBlock, 13, false, base},
        {BlockClass::Line, 3, true, {u"start", u"end", u"top"}},
        {BlockClass::Arrow,
         6,
         true,
         {u"start", u"end", u"arrowheight", u"arrowheight_clone", u"lineheight",
          u"lineheight_clone"}},
        {BlockClass::Root, 0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(classNameOf(c.cls)));
        auto b = createBlock(c.cls);
        EXPECT_EQ(b->Points.size(), c.pointCount);
        EXPECT_EQ(b->children().size(), c.caption ? 1u : 0u);
        EXPECT_EQ(namedPoints(*b), c.named);
        EXPECT_EQ(b->Width, 1);
        EXPECT_EQ(b->Stroke.Width, 0.01);
    }
}

TEST(BlockConstruction, NamesAreClassPlusGuidAndBlockNameAddsASuffix) {
    auto a = createBlock(BlockClass::Rect);
    auto b = createBlock(BlockClass::Rect);
    ASSERT_EQ(a->Name.size(), 4u + 32u);
    EXPECT_TRUE(a->Name.starts_with("Rect"));
    // The search starts at 4, past Rect, since R and t are not hexadecimal digits; the 32
    // characters left must be digits or capital A to F.
    EXPECT_EQ(a->Name.find_first_not_of("0123456789ABCDEF", 4), std::string::npos);
    EXPECT_NE(a->Name, b->Name);
    EXPECT_EQ(a->BlockName, std::u16string(a->Name.begin(), a->Name.end()) + u"1");
}

TEST(BlockConstruction, CaptionAndTextBlockDefaults) {
    auto shape = createBlock(BlockClass::Ellipse);
    // The cast is unchecked and front needs a child, so this relies on an Ellipse being built with
    // its caption.
    const auto& caption = static_cast<const TextBlock&>(*shape->children().front());
    EXPECT_TRUE(caption.Grouped);
    EXPECT_TRUE(caption.Locked);
    EXPECT_TRUE(caption.Text.empty());
    EXPECT_EQ(caption.FontFamily, u"Verdana");
    EXPECT_EQ(caption.FontSize, 10);
    EXPECT_TRUE(caption.WordWrap);
    EXPECT_TRUE(caption.Stroke.Clear);
    EXPECT_EQ(caption.Fill.Color, 0xFF000000u);
    EXPECT_EQ(shape->Fill.Color, 0xFFFFFFFFu);
    EXPECT_EQ(shape->constructedCaption(), &caption);
}

TEST(BlockConstruction, LineEndsTurnAboutEachOther) {
    auto line = createBlock(BlockClass::Line);
    // Lookup by name ignores case, so START finds the point stored as start.
    BlockPoint* start = line->Points.find(u"START");
    BlockPoint* end = line->Points.find(u"end");
    ASSERT_TRUE(start && end);
    EXPECT_EQ(start->centerPoint, end);
    EXPECT_EQ(end->centerPoint, start);
    EXPECT_TRUE(start->Connect);
    EXPECT_EQ(line->Points.x(u"missing"), 0);
}

TEST(BlockConstruction, VerticesAreNumberedByCollectionSize) {
    auto poly = createBlock(BlockClass::Polygon);
    BlockPoint& v = addVertex(*poly, 0.1, 0.2);
    // A new polygon holds 14 points, so the vertex that becomes the fifteenth is called vertex15
    // although it is the first vertex.
    EXPECT_EQ(v.Name, u"vertex15");
    EXPECT_TRUE(v.isVertex());
    EXPECT_EQ(v.Kind, PointKind::pkFreePoint);
}

TEST(BlockConstruction, RotatedFrameMapsToThePage) {
    auto root = createBlock(BlockClass::Root);
    auto b = createBlock(BlockClass::Rect);
    b->Left = 10;
    b->Angle = 90;
    Block& placed = root->AddChild(std::move(b));
    // The turn is about the block's Left and Top, not its centre: (1, 0) turns by 90 degrees to
    // (0, 1), and adding Left 10 gives (10, 1).
    PointF p = placed.toPage({1, 0});
    EXPECT_NEAR(p.x, 10, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
}

}  // namespace
}  // namespace qb::drawing
