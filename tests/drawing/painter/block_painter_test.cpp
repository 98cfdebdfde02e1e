/*
 * Paints small documents with renderDocument and reads pixels back, so a change in fills,
 * outlines, text, rotation or caps shows up as a wrong colour or count. Page owns a 2 x 2 inch
 * document: add() sizes a block and hands it over, the test sets properties through the returned
 * reference, and render() gives a 192 x 192 image that at(), countPixels() or darkColumns() then
 * examines. Properties have to be set before render(), and the references hold only while the Page
 * lives. nearColour() gives room for gradients and smoothed edges. The last test leaves pages
 * aside and compares the hatch tiles with one another.
 */
#include "drawing/painter/block_painter.h"

#include <gtest/gtest.h>

#include <set>

#include "core/byte_writer.h"
#include "drawing/painter/hatch_patterns.h"
#include "pictures/sample_metafiles.h"
#include "qt_test_app.h"

namespace qb::drawing {
namespace {

// The alpha byte comes first and must be FF: the tests compare with opaque Qt colours.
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
    // A new block's points lie on a unit box, so multiplying them by w and h fits them to the new
    // size; a point at X = 1 in a block 1.5 wide moves to 1.5. Setting Width and Height alone
    // would leave the points where they were. The children, such as a caption, get the same size
    // so that they cover the whole box. Ownership passes to the root, and the returned reference
    // points into the document.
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

// Scale 1 means 96 pixels to the inch, and the cast rounds down: 0.27 inch is 25.92 and reads
// pixel 25. On a 2 inch page the coordinates must stay below 2, since pixel 192 is already outside
// the image.
QColor at(const QImage& image, double xInches, double yInches) {
    return image.pixelColor(static_cast<int>(xInches * 96), static_cast<int>(yInches * 96));
}

int countPixels(const QImage& image, auto predicate) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += predicate(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// Each channel is compared by itself and alpha is ignored, so a colour off by 12 in all three
// channels still passes with the default tolerance.
bool nearColour(QColor a, QColor b, int tolerance = 12) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(BlockPainter, RendersThePageAtTheGivenScale) {
    Page page;
    EXPECT_EQ(renderDocument(page.document, 1).size(), QSize(192, 192));
    EXPECT_EQ(renderDocument(page.document, 0.5).size(), QSize(96, 96));
    // At 96 pixels to the inch this width is 96 thousand million pixels, beyond what an int can
    // hold. The painter has to answer with a null image.
    page.document.Paper.Width = 1e9;
    EXPECT_TRUE(renderDocument(page.document, 1).isNull());
}

TEST(BlockPainter, RectangleIsFilledThenOutlined) {
    Page page;
    Block& r = page.add(BlockClass::Rect, 0.5, 0.5, 1, 1);
    r.Fill.Color = kRed;
    // A tenth of an inch is 9.6 pixels, wide enough for the probe on the box's left edge, pixel
    // 48, to hit solid outline and not a smoothed border.
    r.Stroke.Width = 0.1;
    QImage image = page.render();
    EXPECT_EQ(at(image, 1, 1), QColor(Qt::red));
    EXPECT_EQ(at(image, 0.5, 1), QColor(Qt::black));
    EXPECT_EQ(at(image, 0.2, 0.2), QColor(Qt::white));
}

// Each style is painted on its own fresh page in a box from pixel 24 to 168. Style-specific
// colours are all set to blue, so one setup serves the whole table: red is the main colour and
// blue the second one, whichever property a style takes it from.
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
             // The box has 144 x 144 = 20736 pixels, so 500 of each colour shows that both are
             // present without fixing the exact share of the pattern.
             int reds = countPixels(i, [&](QColor c) { return c == red; });
             int blues = countPixels(i, [&](QColor c) { return c == blue; });
             EXPECT_GT(reds, 500);
             EXPECT_GT(blues, 500);
         }},
        {FillStyleType::FillLinearGradient,
         [&](const QImage& i) {
             // The gradient runs from left to right. Pixel 25 is about 1.5 pixels into a 144 pixel
             // run, roughly 1 percent or 3 steps of 255, well within the default tolerance of 12.
             EXPECT_TRUE(nearColour(at(i, 0.27, 1), red));
             EXPECT_TRUE(nearColour(at(i, 1.73, 1), blue));
         }},
        {FillStyleType::FillPathGradient,
         [&](const QImage& i) {
             // This gradient fills only the ellipse inscribed in the box, red at the centre and
             // blue at the rim. Pixel (28, 28) is about 95 pixels from the centre while the radius
             // is 72, so it stays paper.
             EXPECT_TRUE(nearColour(at(i, 1, 1), red));
             EXPECT_TRUE(nearColour(at(i, 1, 0.27), blue, 40));
             EXPECT_EQ(at(i, 0.3, 0.3), white);  // outside the ellipse
         }},
        {FillStyleType::FillPathGradientRect,
         [&](const QImage& i) {
             // Unlike the elliptical gradient, this one reaches the corners of the box, so a probe
             // just inside the corner must be nearly blue.
             EXPECT_TRUE(nearColour(at(i, 1, 1), red, 20));
             EXPECT_TRUE(nearColour(at(i, 0.28, 0.28), blue, 20));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        Page page;
        Block& r = page.add(BlockClass::Rect, 0.25, 0.25, 1.5, 1.5);
        // Without this the outline would cover the probes at 0.27 and 0.28 inch, which are only
        // one or two pixels inside the box.
        r.Stroke.Clear = true;
        r.Fill.Style = c.style;
        r.Fill.Color = kRed;
        r.Fill.PatternColor = kBlue;
        r.Fill.GradientColor = kBlue;
        r.Fill.Pattern = 12;  // 50 percent
        c.check(page.render());
    }
}

// Builds a complete 24-bit BMP in memory, one row of two pixels. The order and width of the writes
// are the file format, so none may be moved or resized. The sizes must agree with each other: 14
// bytes of file header and 40 of info header put the pixels at offset 54, and 8 bytes of pixel
// data make 62 in total.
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
    // Two pixels take 6 bytes, and BMP rows are padded to a multiple of four, hence the two zero
    // bytes at the end.
    w.bytes(std::vector<uint8_t>{0, 0, 255, 255, 0, 0, 0, 0});  // red, blue (BGR)
    return w.take();
}

// At scale 1 one texture pixel covers one page pixel. Repeating the pair over 192 x 192 = 36864
// pixels gives about 18432 of each colour, with or without flipping, so 10000 is a loose lower
// bound. Clamped, the picture appears once and leaves exactly one pixel of each.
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

// Each class drawn in a box from (0.25, 0.25) to (1.75, 1.75) inches, filled red with a
// black outline: where its fill, its outline and the paper around it must show. The
// figures with vertices go through (0, 0), (1.5, 0.2), (0.3, 1.4), (1.2, 1.5) of the box:
// a polygon crossing itself, a cubic from the first to the last.
TEST(BlockPainter, EveryClassDrawsItsFigureInItsBox) {
    const QColor fill = Qt::red, line = Qt::black, paper = Qt::white;
    struct Probe {
        double x, y;  // inches on the page
        QColor colour;
        const char* what;
    };
    struct Row {
        BlockClass cls;
        std::vector<Probe> probes;
        // Rows that leave this false are drawn with the points createBlock gave them.
        bool vertices = false;
    };
    // The left side probe sits exactly on the box edge at 0.25 inch, which the 4.8 pixel outline
    // covers.
    const std::vector<Probe> box = {
        {1, 1, fill, "the middle"}, {0.25, 1, line, "the left side"}, {0.1, 1, paper, "outside"}};
    // The probes for vertex figures are worked out from the vertices shifted by 0.25. The cubic's
    // middle is (P0 + 3 P1 + 3 P2 + P3) / 8, so x = (0 + 4.5 + 0.9 + 1.2) / 8 = 0.825, or 1.075 on
    // the page, and y = 0.7875, or 1.0375. The chord's middle is (0.85, 1), and the fill probe at
    // (0.9625, 1.02) lies halfway between the two. The polygon probes are the centres of the two
    // triangles on either side of the crossing near (1.006, 1.194). Changing a vertex means
    // working these out again.
    const Row rows[] = {
        {BlockClass::Rect, box},
        {BlockClass::NewRect, box},
        {BlockClass::RoundRect,
         {{1, 1, fill, "the middle"},
          {0.25, 1, line, "the left side"},
          {0.28, 0.28, paper, "the rounded corner"}}},
        {BlockClass::Ellipse,
         {{1, 1, fill, "the middle"},
          {0.25, 1, line, "the left end"},
          {0.35, 0.35, paper, "the box's corner"}}},
        {BlockClass::Line, {{0.5, 0.25, line, "the line along the top"}, {1, 1, paper, "no fill"}}},
        {BlockClass::Arrow,
         {{1, 1, fill, "the shaft"},
          {0.4, 1, fill, "the head"},
          {1.2, 0.85, line, "the shaft's edge"},
          {1.2, 0.5, paper, "above the shaft"}}},
        {BlockClass::Image,
         {{0.6, 1, Qt::red, "the left pixel"}, {1.4, 1, Qt::blue, "the right pixel"}}},
        {BlockClass::KaruMetaImage,
         {{0.625, 1, Qt::red, "the square on the left"},
          {1.375, 1, Qt::blue, "the circle on the right"}}},
        {BlockClass::Polygon,
         {{1, 0.63, fill, "the first triangle"},
          {1, 1.53, fill, "the second triangle"},
          {1, 0.35, line, "the first side"},
          {0.45, 1.25, paper, "beside the crossing"}},
         true},
        {BlockClass::Polyline,
         {{1, 0.35, line, "the first side"}, {1, 0.63, paper, "open: no fill"}},
         true},
        {BlockClass::Spline,
         {{1.75, 0.45, line, "through the second vertex"}, {0.45, 1.25, paper, "beside the curve"}},
         true},
        {BlockClass::FillSpline,
         {{1.75, 0.45, line, "through the second vertex"}, {1, 0.63, fill, "inside"}},
         true},
        {BlockClass::Bezier,
         {{1.075, 1.0375, line, "the curve's middle"}, {0.9625, 1.02, paper, "open: no fill"}},
         true},
        {BlockClass::FillBezier,
         {{1.075, 1.0375, line, "the curve's middle"},
          {0.9625, 1.02, fill, "between the curve and its chord"}},
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(classNameOf(row.cls)));
        Page page;
        Block& b = page.add(row.cls, 0.25, 0.25, 1.5, 1.5);
        b.Fill.Color = kRed;
        b.Stroke.Width = 0.05;
        // Vertices are given relative to the block, so (0, 0) lands on the page at (0.25, 0.25).
        // Their order matters, because the figure is drawn through them in turn.
        if (row.vertices)
            for (PointF v : {PointF{0, 0}, {1.5, 0.2}, {0.3, 1.4}, {1.2, 1.5}})
                addVertex(b, v.x, v.y);
        // These casts rely on createBlock making the subclass that goes with the class value, so
        // each must stay behind its own check.
        if (row.cls == BlockClass::Image) static_cast<ImageBlock&>(b).Picture = twoPixelBmp();
        if (row.cls == BlockClass::KaruMetaImage)
            static_cast<MetaImageBlock&>(b).ImageData = sampleWmf(true);
        const QImage image = page.render();
        for (const Probe& probe : row.probes)
            EXPECT_TRUE(nearColour(at(image, probe.x, probe.y), probe.colour))
                << probe.what << " at " << probe.x << ", " << probe.y << " is "
                << at(image, probe.x, probe.y).name().toStdString();
    }
}

TEST(BlockPainter, TextIsFilledWithTheFillColourInsideItsBox) {
    Page page;
    auto& text = static_cast<TextBlock&>(page.add(BlockClass::TextBlock, 0.25, 0.25, 1.5, 1.5));
    text.Fill.Color = kRed;
    text.Text = u"Wide text here";
    const QImage image = page.render();
    // The block's box in pixels: 0.25 inch is 24 and 1.5 inches are 144, so columns and rows 24 to
    // 167 count as inside.
    const QRect box(24, 24, 144, 144);
    // A blend of red and white keeps green equal to blue and below red: (255, 128, 128) passes,
    // while a grey such as (128, 128, 128) is counted in notRed.
    int inside = 0, outside = 0, notRed = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == QColor(Qt::white)) continue;
            (box.contains(x, y) ? inside : outside) += 1;
            // Edges are smoothed into the paper: red, lighter.
            if (c.red() <= c.green() || c.green() != c.blue()) ++notRed;
        }
    EXPECT_GT(inside, 100) << "the letters";
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(notRed, 0) << "no outline: text blocks are not stroked";
}

TEST(BlockPainter, MetafilesAreStretchedOverTheirBox) {
    // Both samples: a red square on the left half, a blue circle on the right.
    for (const auto& metafile : {sampleWmf(true), sampleWmf(false), sampleEmf()}) {
        Page page;
        // The box is twice as wide as it is high and fills the upper half of the page, so the
        // probes hit the centre of each half and the white one lies below the box.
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
    // The caption is the first child and the member is added after it, so painting in plain child
    // order would hide the caption under the member.
    auto& caption = static_cast<TextBlock&>(*shape.children().front());
    caption.Text = u"MMMM";
    caption.FontSize = 40;
    auto member = createBlock(BlockClass::Rect);
    member->Width = member->Height = 1.5;
    // This member does not go through Page::add(), so its points have to be scaled here. It then
    // covers the whole parent, which is why no red may remain.
    for (const auto& p : member->Points) p->X *= 1.5, p->Y *= 1.5;
    member->Fill.Color = kBlue;
    // Drops the member's own caption, leaving the parent's as the only text.
    member->clearChildren();
    shape.AddChild(std::move(member));
    QImage image = page.render();
    EXPECT_EQ(at(image, 0.3, 0.3), QColor(Qt::blue));
    EXPECT_GT(countPixels(image, [](QColor c) { return c == QColor(Qt::black); }), 200);
    EXPECT_EQ(countPixels(image, [](QColor c) { return c == QColor(Qt::red); }), 0);
}

// A quarter turn about the origin (1.5, 0) sends the 1 x 0.5 box to x 1 to 1.5 and y 0 to 1, so
// the first probe is red. Turning about the box's centre would cover x 1.75 to 2.25 instead and
// swap the two results.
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

// The flat cap is the baseline, and every other cap has to add dark pixels to it. The same cap
// goes on both ends, and the line stops half an inch short of the page edges so that the caps have
// room to show.
TEST(BlockPainter, AnchorCapsWidenTheLineEnds) {
    auto paintedWith = [](LineCap cap) {
        Page page;
        // A height of 0 multiplies every Y by 0, which makes the line horizontal.
        Block& line = page.add(BlockClass::Line, 0.5, 1, 1, 0);
        line.Stroke.Width = 0.05;
        line.Stroke.Cap = cap;
        line.Stroke.CapEnd = cap;
        QImage image = page.render();
        return countPixels(image, [](QColor c) { return c.red() < 128; });
    };
    int flat = paintedWith(LineCap::Flat);
    EXPECT_GT(flat, 0);
    for (LineCap cap : {LineCap::Square, LineCap::Round, LineCap::Triangle, LineCap::SquareAnchor,
                        LineCap::RoundAnchor, LineCap::DiamondAnchor, LineCap::ArrowAnchor})
        EXPECT_GT(paintedWith(cap), flat) << static_cast<int>(cap);
}

// The horizontal extent, in pixels, of the dark pixels of a rendered page.
std::pair<int, int> darkColumns(const QImage& image) {
    // A page without dark pixels returns these starting values, first greater than last, which
    // callers can test for.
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
    // The two Far texts differ in length but must end at the same edge; the Near text reuses the
    // longer one to check the opposite side.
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
        // Stops when nothing was drawn, because the extents would then be meaningless.
        ASSERT_LE(first, last);
        // Far ends at the right edge, near starts at the left edge, centre straddles the
        // middle, whatever the length of the line.
        double expected = c.align == TextAlignType::TextAlignFar    ? 1.5 * 96
                          : c.align == TextAlignType::TextAlignNear ? 0.5 * 96
                                                                    : 96;
        double measured = c.align == TextAlignType::TextAlignFar    ? last
                          : c.align == TextAlignType::TextAlignNear ? first
                                                                    : (first + last) / 2.0;
        // Four pixels leave room for the blank space beside a glyph and for last being the index
        // of a pixel: ink reaching right up to 144 gives 143.
        EXPECT_NEAR(measured, expected, 4);
    }
}

TEST(HatchPatterns, EveryStyleIsItsOwnTwoColourTile) {
    // Holds each tile as 64 bits, row by row, so that two styles drawing the same picture collide.
    std::set<std::vector<bool>> seen;
    for (int i = 0; i < kFillPatternCount; ++i) {
        // The cast needs the pattern values to run from 0 to kFillPatternCount - 1 without gaps.
        QImage tile = hatchImage(static_cast<FillPatternType>(i), Qt::black, Qt::white);
        std::vector<bool> bits;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) bits.push_back(tile.pixelColor(x, y) == QColor(Qt::black));
        // Between 1 and 63 black pixels means the tile is neither blank nor solid.
        int on = static_cast<int>(std::count(bits.begin(), bits.end(), true));
        EXPECT_GT(on, 0) << i;
        EXPECT_LT(on, 64) << i;
        // insert() reports false in second when an equal tile is already in the set.
        EXPECT_TRUE(seen.insert(bits).second) << "pattern " << i << " repeats another";
    }
}

}  // namespace
}  // namespace qb::drawing
