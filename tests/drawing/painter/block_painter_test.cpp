#include "drawing/painter/block_painter.h"

#include <gtest/gtest.h>

#include <set>

#include "core/byte_writer.h"
#include "drawing/painter/hatch_patterns.h"
#include "pictures/sample_metafiles.h"
#include "qt_test_app.h"

namespace qb::drawing {
namespace {

constexpr Argb kRed = 0xFFFF0000;
constexpr Argb kBlue = 0xFF0000FF;

// A 2 x 2 inch page holding one block over (left, top)-(left + w, top + h) inches, its
// corner points moved to the box as the editor leaves them.
struct Page {
    BlockDocument document;
    Page() {
        document.Paper.Width = 2;
        document.Paper.Height = 2;
    }
    Block& add(BlockClass cls, double left, double top, double w, double h) {
        auto b = createBlock(cls);
        b->Left = left;
        b->Top = top;
        b->Width = w;
        b->Height = h;
        for (const auto& p : b->Points) {
            p->X *= w;
            p->Y *= h;
        }
        for (const auto& child : b->children()) {
            child->Width = w;
            child->Height = h;
        }
        return document.root().AddChild(std::move(b));
    }
    QImage render() const { return renderDocument(document, 1); }
};

QColor at(const QImage& image, double xInches, double yInches) {
    return image.pixelColor(static_cast<int>(xInches * 96), static_cast<int>(yInches * 96));
}

int countPixels(const QImage& image, auto predicate) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += predicate(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

bool nearColour(QColor a, QColor b, int tolerance = 12) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(BlockPainter, RendersThePageAtTheGivenScale) {
    Page page;
    EXPECT_EQ(renderDocument(page.document, 1).size(), QSize(192, 192));
    EXPECT_EQ(renderDocument(page.document, 0.5).size(), QSize(96, 96));
    page.document.Paper.Width = 1e9;
    EXPECT_TRUE(renderDocument(page.document, 1).isNull());
}

TEST(BlockPainter, RectangleIsFilledThenOutlined) {
    Page page;
    Block& r = page.add(BlockClass::Rect, 0.5, 0.5, 1, 1);
    r.Fill.Color = kRed;
    r.Stroke.Width = 0.1;
    QImage image = page.render();
    EXPECT_EQ(at(image, 1, 1), QColor(Qt::red));
    EXPECT_EQ(at(image, 0.5, 1), QColor(Qt::black));
    EXPECT_EQ(at(image, 0.2, 0.2), QColor(Qt::white));
}

TEST(BlockPainter, EveryFillStylePaintsItsBrush) {
    struct Case {
        FillStyleType style;
        std::function<void(const QImage&)> check;
    };
    const QColor red(Qt::red), blue(Qt::blue), white(Qt::white);
    const Case cases[] = {
        {FillStyleType::FillSolid, [&](const QImage& i) { EXPECT_EQ(at(i, 1, 1), red); }},
        {FillStyleType::FillNone, [&](const QImage& i) { EXPECT_EQ(at(i, 1, 1), white); }},
        {FillStyleType::FillPattern,
         [&](const QImage& i) {
             int reds = countPixels(i, [&](QColor c) { return c == red; });
             int blues = countPixels(i, [&](QColor c) { return c == blue; });
             EXPECT_GT(reds, 500);
             EXPECT_GT(blues, 500);
         }},
        {FillStyleType::FillLinearGradient,
         [&](const QImage& i) {
             EXPECT_TRUE(nearColour(at(i, 0.27, 1), red));
             EXPECT_TRUE(nearColour(at(i, 1.73, 1), blue));
         }},
        {FillStyleType::FillPathGradient,
         [&](const QImage& i) {
             EXPECT_TRUE(nearColour(at(i, 1, 1), red));
             EXPECT_TRUE(nearColour(at(i, 1, 0.27), blue, 40));
             EXPECT_EQ(at(i, 0.3, 0.3), white);  // outside the ellipse
         }},
        {FillStyleType::FillPathGradientRect,
         [&](const QImage& i) {
             EXPECT_TRUE(nearColour(at(i, 1, 1), red, 20));
             EXPECT_TRUE(nearColour(at(i, 0.28, 0.28), blue, 20));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        Page page;
        Block& r = page.add(BlockClass::Rect, 0.25, 0.25, 1.5, 1.5);
        r.Stroke.Clear = true;
        r.Fill.Style = c.style;
        r.Fill.Color = kRed;
        r.Fill.PatternColor = kBlue;
        r.Fill.GradientColor = kBlue;
        r.Fill.Pattern = 12;  // 50 percent
        c.check(page.render());
    }
}

BmpBytes twoPixelBmp() {
    ByteWriter w;
    w.string("BM");
    w.i32(14 + 40 + 8);
    w.i32(0);
    w.i32(54);
    w.i32(40);
    w.i32(2);
    w.i32(1);
    w.u16(1);
    w.u16(24);
    w.i32(0);
    w.i32(8);
    w.i32(0);
    w.i32(0);
    w.i32(0);
    w.i32(0);
    w.bytes(std::vector<uint8_t>{0, 0, 255, 255, 0, 0, 0, 0});  // red, blue (BGR)
    return w.take();
}

TEST(BlockPainter, TextureRepeatsUnlessClamped) {
    for (auto wrap :
         {TextureWrapModeType::TexWrapModeTile, TextureWrapModeType::TexWrapModeTileFlipXY,
          TextureWrapModeType::TexWrapModeClamp}) {
        SCOPED_TRACE(static_cast<int>(wrap));
        Page page;
        Block& r = page.add(BlockClass::Rect, 0, 0, 2, 2);
        r.Stroke.Clear = true;
        r.Fill.Style = FillStyleType::FillTexture;
        r.Fill.Texture = twoPixelBmp();
        r.Fill.TextureWrapStyle = wrap;
        QImage image = page.render();
        int reds = countPixels(image, [](QColor c) { return c == QColor(Qt::red); });
        int blues = countPixels(image, [](QColor c) { return c == QColor(Qt::blue); });
        if (wrap == TextureWrapModeType::TexWrapModeClamp) {
            EXPECT_EQ(reds, 1);
            EXPECT_EQ(blues, 1);
        } else {
            EXPECT_GT(reds, 10000);
            EXPECT_GT(blues, 10000);
        }
    }
}

TEST(BlockPainter, EveryClassPaintsSomething) {
    for (int c = 0; c < kBlockClassCount; ++c) {
        auto cls = static_cast<BlockClass>(c);
        if (cls == BlockClass::Root || cls == BlockClass::Block) continue;
        SCOPED_TRACE(std::string(classNameOf(cls)));
        Page page;
        Block& b = page.add(cls, 0.25, 0.25, 1.5, 1.5);
        b.Fill.Color = kRed;
        b.Stroke.Width = 0.05;
        for (PointF v : {PointF{0, 0}, {1.5, 0.2}, {0.3, 1.4}, {1.2, 1.5}})
            if (cls != BlockClass::Line && cls != BlockClass::Arrow) addVertex(b, v.x, v.y);
        if (cls == BlockClass::TextBlock) static_cast<TextBlock&>(b).Text = u"Wide text here";
        if (cls == BlockClass::Image) static_cast<ImageBlock&>(b).Picture = twoPixelBmp();
        if (cls == BlockClass::KaruMetaImage)
            static_cast<MetaImageBlock&>(b).ImageData = sampleWmf(true);
        QImage image = page.render();
        EXPECT_GT(countPixels(image, [](QColor p) { return p != QColor(Qt::white); }), 50);
    }
}

TEST(BlockPainter, MetafilesAreStretchedOverTheirBox) {
    // Both samples: a red square on the left half, a blue circle on the right.
    for (const auto& metafile : {sampleWmf(true), sampleWmf(false), sampleEmf()}) {
        Page page;
        auto& b = static_cast<MetaImageBlock&>(page.add(BlockClass::KaruMetaImage, 0, 0, 2, 1));
        b.ImageData = metafile;
        QImage image = page.render();
        EXPECT_TRUE(nearColour(at(image, 0.5, 0.5), Qt::red))
            << at(image, 0.5, 0.5).name().toStdString();
        EXPECT_TRUE(nearColour(at(image, 1.5, 0.5), Qt::blue))
            << at(image, 1.5, 0.5).name().toStdString();
        EXPECT_EQ(at(image, 1, 1.5), QColor(Qt::white));
    }
}

TEST(BlockPainter, CaptionPaintsAfterGroupMembers) {
    Page page;
    Block& shape = page.add(BlockClass::Rect, 0.25, 0.25, 1.5, 1.5);
    shape.Fill.Color = kRed;
    auto& caption = static_cast<TextBlock&>(*shape.children().front());
    caption.Text = u"MMMM";
    caption.FontSize = 40;
    auto member = createBlock(BlockClass::Rect);
    member->Width = member->Height = 1.5;
    for (const auto& p : member->Points) p->X *= 1.5, p->Y *= 1.5;
    member->Fill.Color = kBlue;
    member->clearChildren();
    shape.AddChild(std::move(member));
    QImage image = page.render();
    EXPECT_EQ(at(image, 0.3, 0.3), QColor(Qt::blue));
    EXPECT_GT(countPixels(image, [](QColor c) { return c == QColor(Qt::black); }), 200);
    EXPECT_EQ(countPixels(image, [](QColor c) { return c == QColor(Qt::red); }), 0);
}

TEST(BlockPainter, RotationTurnsTheFrameAboutTheBlocksOrigin) {
    Page page;
    Block& r = page.add(BlockClass::Rect, 1.5, 0, 1, 0.5);
    r.Angle = 90;
    r.Stroke.Clear = true;
    r.Fill.Color = kRed;
    QImage image = page.render();
    EXPECT_EQ(at(image, 1.25, 0.5), QColor(Qt::red));
    EXPECT_EQ(at(image, 1.75, 0.5), QColor(Qt::white));
}

TEST(BlockPainter, AnchorCapsWidenTheLineEnds) {
    auto paintedWith = [](int cap) {
        Page page;
        Block& line = page.add(BlockClass::Line, 0.5, 1, 1, 0);
        line.Stroke.Width = 0.05;
        line.Stroke.Cap = cap;
        line.Stroke.CapEnd = cap;
        QImage image = page.render();
        return countPixels(image, [](QColor c) { return c.red() < 128; });
    };
    int flat = paintedWith(kCapFlat);
    EXPECT_GT(flat, 0);
    for (int cap : {kCapSquare, kCapRound, kCapTriangle, kCapSquareAnchor, kCapRoundAnchor,
                    kCapDiamondAnchor, kCapArrowAnchor})
        EXPECT_GT(paintedWith(cap), flat) << cap;
}

// The horizontal extent, in pixels, of the dark pixels of a rendered page.
std::pair<int, int> darkColumns(const QImage& image) {
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).red() < 128)
                first = std::min(first, x), last = std::max(last, x);
    return {first, last};
}

TEST(BlockPainter, UnwrappedTextIsAnchoredAtItsAlignmentEdge) {
    struct Case {
        TextAlignType align;
        std::u16string text;
    };
    for (const auto& c : {Case{TextAlignType::TextAlignFar, u"Short"},
                          Case{TextAlignType::TextAlignFar, u"A much longer line of text"},
                          Case{TextAlignType::TextAlignNear, u"A much longer line of text"},
                          Case{TextAlignType::TextAlignCenter, u"Centred"}}) {
        SCOPED_TRACE(static_cast<int>(c.align));
        Page page;
        auto& t = static_cast<TextBlock&>(page.add(BlockClass::TextBlock, 0.5, 0.5, 1, 0.5));
        t.Text = c.text;
        t.WordWrap = false;
        t.TextAlign = c.align;
        t.FontSize = 12;
        auto [first, last] = darkColumns(page.render());
        ASSERT_LE(first, last);
        // Far ends at the right edge, near starts at the left edge, centre straddles the
        // middle, whatever the length of the line.
        double expected = c.align == TextAlignType::TextAlignFar    ? 1.5 * 96
                          : c.align == TextAlignType::TextAlignNear ? 0.5 * 96
                                                                    : 96;
        double measured = c.align == TextAlignType::TextAlignFar    ? last
                          : c.align == TextAlignType::TextAlignNear ? first
                                                                    : (first + last) / 2.0;
        EXPECT_NEAR(measured, expected, 4);
    }
}

TEST(HatchPatterns, EveryStyleIsItsOwnTwoColourTile) {
    std::set<std::vector<bool>> seen;
    for (int i = 0; i < kFillPatternCount; ++i) {
        QImage tile = hatchImage(static_cast<FillPatternType>(i), Qt::black, Qt::white);
        std::vector<bool> bits;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) bits.push_back(tile.pixelColor(x, y) == QColor(Qt::black));
        int on = static_cast<int>(std::count(bits.begin(), bits.end(), true));
        EXPECT_GT(on, 0) << i;
        EXPECT_LT(on, 64) << i;
        EXPECT_TRUE(seen.insert(bits).second) << "pattern " << i << " repeats another";
    }
}

}  // namespace
}  // namespace qb::drawing
