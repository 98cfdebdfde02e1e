/*
 * Builds single blocks, moves their points, and checks the shapes and measures that figureOf,
 * roundRectRadius and textLayoutOf derive from them; cardinalSpline is tested on bare points. The
 * kind of a figure tells whether a block draws at all, and for paths the tests look at the number
 * of elements and at single coordinates. The helper sized gives a 10 x 4 box unless told
 * otherwise, and many expected numbers rest on that.
 */
#include "drawing/figure.h"

#include <gtest/gtest.h>

#include "drawing/block_document.h"

namespace qb::drawing {
namespace {

// Puts a block on a 10 x 4 box with its corner points moved there, as the editor does
// when it resizes.
std::unique_ptr<Block> sized(BlockClass cls, double w = 10, double h = 4) {
    auto b = createBlock(cls);
    b->Width = w;
    b->Height = h;
    // A new block measures 1 x 1, so its point coordinates act as fractions, and multiplying by w
    // and h fits them to the box.
    for (const auto& p : b->Points) {
        p->X *= w;
        p->Y *= h;
    }
    return b;
}

TEST(Figure, RoundRectRadiusComesFromTheNearerEdge) {
    struct Case {
        double radpointX;
        double height;
        double radius;
    };
    // On a box 10 wide, x 7.5 is 2.5 from the right edge. In the last row x 4 is 4 from the nearer
    // edge, but half the height of 4 caps the radius at 2.
    const Case cases[] = {
        {2.5, 40, 2.5},  // left half: distance from the left edge
        {7.5, 40, 2.5},  // right half: distance from the right edge
        {-1, 40, 0},     // negative raised to 0
        {4, 4, 2},       // larger than half the height
    };
    for (const auto& c : cases) {
        auto b = sized(BlockClass::RoundRect, 10, c.height);
        b->Points.find(u"radpoint")->X = c.radpointX;
        EXPECT_DOUBLE_EQ(roundRectRadius(*b), c.radius) << c.radpointX;
    }
    auto b = sized(BlockClass::RoundRect);
    Figure f = figureOf(*b);
    ASSERT_EQ(f.kind, Figure::Path);
    EXPECT_TRUE(f.filled);
    EXPECT_EQ(f.path.size(), 9u);
    EXPECT_EQ(f.path[0].points[0], (PointF{0, 2}));
}

TEST(Figure, ArrowWithSwappedHeightPointsDrawsTheSameArrow) {
    auto a = sized(BlockClass::Arrow);
    auto b = sized(BlockClass::Arrow);
    // Only the Y values change places; the outline must not depend on which of the two points is
    // the higher one.
    std::swap(b->Points.find(u"arrowheight")->Y, b->Points.find(u"arrowheight_clone")->Y);
    Figure fa = figureOf(*a);
    Figure fb = figureOf(*b);
    ASSERT_EQ(fa.path.size(), 8u);
    for (size_t i = 0; i < fa.path.size(); ++i)
        EXPECT_EQ(fa.path[i].points[0], fb.path[i].points[0]) << i;
    // Tip at "start", on the left.
    EXPECT_EQ(fa.path[0].points[0], (PointF{0, 2}));
    // This corner lies at a fifth of the box both ways: 0.2 of 10 is 2 and 0.2 of 4 is 0.8.
    EXPECT_EQ(fa.path[1].points[0], (PointF{2, 0.8}));
}

TEST(Figure, VertexCountsDecideWhetherAFigureDraws) {
    struct Case {
        BlockClass cls;
        int vertices;
        Figure::Kind kind;
    };
    // A Bezier needs one starting vertex plus three for each curve, so 4 and 7 draw while 3 and 5
    // do not. A single vertex is not enough for a polygon or a spline.
    const Case cases[] = {
        {BlockClass::Polygon, 0, Figure::None},    {BlockClass::Polygon, 1, Figure::None},
        {BlockClass::Polygon, 3, Figure::Path},    {BlockClass::Polyline, 2, Figure::Path},
        {BlockClass::Spline, 1, Figure::None},     {BlockClass::FillSpline, 3, Figure::Path},
        {BlockClass::Bezier, 4, Figure::Path},     {BlockClass::Bezier, 5, Figure::None},
        {BlockClass::FillBezier, 7, Figure::Path}, {BlockClass::FillBezier, 3, Figure::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(classNameOf(c.cls)) + " " + std::to_string(c.vertices));
        auto b = createBlock(c.cls);
        for (int i = 0; i < c.vertices; ++i) addVertex(*b, i, i % 2);
        Figure f = figureOf(*b);
        EXPECT_EQ(f.kind, c.kind);
        if (f.kind == Figure::Path) {
            bool closed = f.path.back().op == PathElement::Close;
            EXPECT_EQ(closed, f.filled);
        }
    }
}

TEST(Figure, CardinalSplinePassesThroughItsPointsWithCatmullRomTangents) {
    std::vector<PointF> points{{0, 0}, {1, 1}, {2, 0}};
    auto open = cardinalSpline(points, false);
    ASSERT_EQ(open.size(), 3u);
    EXPECT_EQ(open[1].points[2], (PointF{1, 1}));
    EXPECT_EQ(open[2].points[2], (PointF{2, 0}));
    // Tangent at the middle point is (p2 - p0) / 6 either side.
    EXPECT_NEAR(open[1].points[1].x, 1 - 2.0 / 6, 1e-12);
    EXPECT_NEAR(open[2].points[0].x, 1 + 2.0 / 6, 1e-12);
    auto closed = cardinalSpline(points, true);
    // Closing adds a third curve back to the first point and a Close element, so 3 elements become
    // 5.
    ASSERT_EQ(closed.size(), 5u);
    EXPECT_EQ(closed[3].points[2], (PointF{0, 0}));
}

TEST(Figure, TextLayoutRectanglesFollowAlignmentAndWrapping) {
    struct Case {
        TextAlignType h;
        TextAlignType v;
        bool wrap;
        RectF rect;
    };
    // The block is 10 x 4. Centring puts 10000 on either side of the middle, so vertically 2 gives
    // -9998 to 10002. Near runs from 0 to 20000, and Far from -20000 to the block's own edge.
    // Wrapping holds the width to 0 to 10.
    const Case cases[] = {
        {TextAlignType::TextAlignCenter,
         TextAlignType::TextAlignCenter,
         true,
         {0, -9998, 10, 10002}},
        {TextAlignType::TextAlignCenter,
         TextAlignType::TextAlignNear,
         false,
         {-9995, 0, 10005, 20000}},
        {TextAlignType::TextAlignFar, TextAlignType::TextAlignFar, false, {-20000, -20000, 10, 4}},
        {TextAlignType::TextAlignNear, TextAlignType::TextAlignFar, false, {0, -20000, 20000, 4}},
    };
    for (const auto& c : cases) {
        auto b = sized(BlockClass::TextBlock);
        auto& t = static_cast<TextBlock&>(*b);
        t.TextAlign = c.h;
        t.VerticalTextAlign = c.v;
        t.WordWrap = c.wrap;
        RectF r = textLayoutOf(t).rect;
        EXPECT_DOUBLE_EQ(r.left, c.rect.left);
        EXPECT_DOUBLE_EQ(r.top, c.rect.top);
        EXPECT_DOUBLE_EQ(r.right, c.rect.right);
        EXPECT_DOUBLE_EQ(r.bottom, c.rect.bottom);
    }
}

TEST(Figure, EmSizeIsTheFontSizeInTheDocumentUnit) {
    auto loose = createBlock(BlockClass::TextBlock);
    // Without a document there is no unit to convert the font size with, and the size comes out as
    // 1.
    EXPECT_EQ(textLayoutOf(static_cast<TextBlock&>(*loose)).emSize, 1);
    BlockDocument d;
    d.SetUnitType(UnitType::Millimeter);
    auto& t = static_cast<TextBlock&>(d.root().AddChild(createBlock(BlockClass::TextBlock)));
    t.FontSize = 72;
    // 72 points make one inch, which is 25.4 millimetres.
    EXPECT_NEAR(textLayoutOf(t).emSize, 25.4, 1e-9);
}

TEST(Figure, EmptyTextAndPicturesDrawNothing) {
    EXPECT_EQ(figureOf(*createBlock(BlockClass::TextBlock)).kind, Figure::None);
    EXPECT_EQ(figureOf(*createBlock(BlockClass::Image)).kind, Figure::None);
    EXPECT_EQ(figureOf(*createBlock(BlockClass::KaruMetaImage)).kind, Figure::None);
    EXPECT_EQ(figureOf(*createBlock(BlockClass::Block)).kind, Figure::None);
    auto zero = sized(BlockClass::Rect, 0, 0);
    Figure f = figureOf(*zero);
    // With no width the two edges must coincide; a NaN in either would fail this comparison.
    EXPECT_EQ(f.rect.right - f.rect.left, 0);
}

}  // namespace
}  // namespace qb::drawing
