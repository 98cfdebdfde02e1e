/*
 * Builds block documents in code: one page that goes through block classes, fills and text
 * alignments, and one grid of a chosen size. Both builders add blocks to the document's root
 * through addBlock, which gives a new block its box before anything else is set on it. Fills,
 * vertices and captions follow, because vertices are worked out from the finished box. Lines are
 * connected once the two blocks they join are children of the root.
 */
#include "drawing/sample_documents.h"

#include <cmath>
#include <string>

#include "core/byte_writer.h"

namespace qb::drawing {

namespace {

constexpr Argb kColours[] = {0xFFE8543F, 0xFF3F8FE8, 0xFF4FB06A, 0xFFF2B632,
                             0xFF8E5BD6, 0xFF2BB3B0, 0xFFD65B9E};

// A small 24-bit picture of coloured checks, bottom-up rows as BMP files store them.
BmpBytes checkerBmp(int size) {
    // BMP rows are padded to a multiple of four bytes: a size of 5 gives 15 bytes of pixels in a
    // row of 16, so the loop adds one zero byte. The sizes used here, 12, 16 and 24, need no
    // padding.
    const int rowBytes = (size * 3 + 3) & ~3;
    ByteWriter w;
    w.string("BM");
    // Pixels start at byte 54, after a 14-byte file header and a 40-byte info header. Both size
    // fields must agree with rowBytes.
    w.i32(54 + rowBytes * size);
    w.i32(0);
    w.i32(54);
    w.i32(40);
    w.i32(size);
    w.i32(size);
    w.u16(1);
    w.u16(24);
    w.i32(0);
    w.i32(rowBytes * size);
    w.i32(3780);
    w.i32(3780);
    w.i32(0);
    w.i32(0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Checks are 4 pixels wide: x = 9, y = 5 gives colour 2 + 1 = 3. The bytes go out as
            // blue, green, red, and alpha is dropped.
            Argb c = kColours[((x / 4) + (y / 4)) % 7];
            w.u8(static_cast<uint8_t>(c));
            w.u8(static_cast<uint8_t>(c >> 8));
            w.u8(static_cast<uint8_t>(c >> 16));
        }
        w.zeros(static_cast<size_t>(rowBytes - size * 3));
    }
    return w.take();
}

// Widens byte by byte without decoding, so the text must be ASCII.
std::u16string wide(std::string_view text) {
    return {text.begin(), text.end()};
}

Block& addBlock(Block& parent, BlockClass cls, double left, double top, double width,
                double height) {
    Block& b = parent.AddChild(createBlock(cls));
    placeBlock(b, left, top, width, height);
    return b;
}

// A block without children gets no caption. Otherwise the first child must be a TextBlock, as the
// cast is unchecked.
void caption(Block& block, std::u16string text) {
    if (block.children().empty()) return;
    auto& t = static_cast<TextBlock&>(*block.children().front());
    t.Text = std::move(text);
    t.FontSize = 9;
}

// Fractions are of the block's own box, so Width and Height must be set first: {0.5, 0} in a 1.5 x
// 1 block becomes (0.75, 0).
void addVertices(Block& b, std::initializer_list<PointF> fractions) {
    for (PointF f : fractions) addVertex(b, f.x * b.Width, f.y * b.Height);
}

// Index 9 gives style 2, colour 2 and gradient colour 5. The offset of 3 keeps the two colours
// different whatever the index.
void styleFill(Block& b, int index) {
    b.Fill.Style = static_cast<FillStyleType>(index % 7);
    b.Fill.Color = kColours[index % 7];
    b.Fill.GradientColor = kColours[(index + 3) % 7];
    b.Fill.PatternColor = 0xFF203040;
    b.Fill.Pattern = static_cast<FillPatternType>((index * 11) % kFillPatternCount);
    b.Fill.GradientAngle = 30.0 * index;
    b.Stroke.Width = 0.02;
    if (b.Fill.Style == FillStyleType::FillTexture) {
        b.Fill.Texture = checkerBmp(16);
        b.Fill.TextureWrapStyle = TextureWrapModeType::TexWrapModeTileFlipXY;
    }
}

void addShape(Block& root, BlockClass cls, int index, double left, double top) {
    Block& b = addBlock(root, cls, left, top, 1.5, 1);
    styleFill(b, index);
    switch (cls) {
        case BlockClass::Polygon:
        case BlockClass::Polyline:
        case BlockClass::Spline:
        case BlockClass::FillSpline:
            addVertices(b, {{0, 0.2}, {0.5, 0}, {1, 0.4}, {0.7, 1}, {0.2, 0.8}});
            break;
        case BlockClass::Bezier:
        case BlockClass::FillBezier:
            addVertices(b, {{0, 1}, {0.2, 0}, {0.8, 0}, {1, 1}, {0.7, 0.6}, {0.3, 0.6}, {0, 1}});
            break;
        case BlockClass::TextBlock:
            static_cast<TextBlock&>(b).Text = u"A text block";
            break;
        case BlockClass::Image:
            static_cast<ImageBlock&>(b).Picture = checkerBmp(24);
            break;
        case BlockClass::KaruMetaImage:
            static_cast<MetaImageBlock&>(b).ImageData = checkerBmp(12);
            break;
        default:
            break;
    }
    caption(b, wide(classNameOf(cls)));
}

// The line must have points named start and end, since both results are dereferenced at once.
void connectLine(Block& line, Block& from, Block& to) {
    BlockPoint& start = *line.Points.find(u"start");
    BlockPoint& end = *line.Points.find(u"end");
    start.connectedPoints.push_back(from.Points.find(u"right"));
    end.connectedPoints.push_back(to.Points.find(u"left"));
}

}  // namespace

// Points are scaled in place: (1, 0.5) in a 1.5 x 1 box moves to (1.5, 0.5), and a second call
// would scale it again. Children take the whole box at offset 0, 0.
void placeBlock(Block& b, double left, double top, double width, double height) {
    b.Left = left;
    b.Top = top;
    b.Width = width;
    b.Height = height;
    for (const auto& p : b.Points) {
        p->X *= width;
        p->Y *= height;
    }
    for (const auto& child : b.children()) placeBlock(*child, 0, 0, width, height);
}

BlockDocument makeShowcaseDocument() {
    BlockDocument d;
    Root& root = d.root();
    int index = 0;
    for (int c = 0; c < kBlockClassCount; ++c) {
        auto cls = static_cast<BlockClass>(c);
        // The Line is left for the end, when the shapes it joins exist. The index counts only
        // blocks shown, so skipped classes leave no gap in the grid.
        if (cls == BlockClass::Root || cls == BlockClass::Line) continue;
        addShape(root, cls, index, 0.4 + (index % 4) * 1.9, 0.5 + (index / 4) * 1.5);
        ++index;
    }
    // Every text alignment, each in a box of its own.
    int t = 0;
    for (auto h : {TextAlignType::TextAlignNear, TextAlignType::TextAlignCenter,
                   TextAlignType::TextAlignFar}) {
        for (auto v : {TextAlignType::TextAlignNear, TextAlignType::TextAlignCenter,
                       TextAlignType::TextAlignFar}) {
            // Boxes fill rows of three: t = 4 lands at left 2.9, top 7.7.
            Block& box = addBlock(root, BlockClass::Rect, 0.4 + (t % 3) * 2.5, 6.6 + (t / 3) * 1.1,
                                  2.3, 0.9);
            box.Fill.Color = 0xFFF4F4F4;
            auto& label = static_cast<TextBlock&>(*box.children().front());
            label.Text =
                wide(nameOf(textAlignNames(), h)) + u"\n" + wide(nameOf(textAlignNames(), v));
            label.TextAlign = h;
            label.VerticalTextAlign = v;
            label.FontSize = 8;
            ++t;
        }
    }
    // Spans the gap between the first two shapes: the first ends at 0.4 + 1.5 = 1.9, the second
    // starts at 2.3, and 1 is the middle of their height. Height 0 flattens the line's points.
    Block& line = addBlock(root, BlockClass::Line, 1.9, 1, 0.4, 0);
    line.Stroke.Width = 0.03;
    line.Stroke.CapEnd = LineCap::ArrowAnchor;
    connectLine(line, *root.children()[0], *root.children()[1]);
    return d;
}

BlockDocument makeGeneratedDocument(int count) {
    BlockDocument d;
    constexpr BlockClass kClasses[] = {
        BlockClass::Rect,  BlockClass::Ellipse,    BlockClass::RoundRect, BlockClass::Polygon,
        BlockClass::Arrow, BlockClass::FillSpline, BlockClass::TextBlock, BlockClass::Line};
    // Rounding up leaves room for all rows on a square page: 10 blocks give 4 columns, 3 rows and
    // a page of 2.9 x 2.9. With a count of 0 the loop does not run, so nothing is divided by zero
    // columns.
    int columns = static_cast<int>(std::ceil(std::sqrt(count)));
    d.Paper.Width = columns * 0.6 + 0.5;
    d.Paper.Height = d.Paper.Width;
    Root& root = d.root();
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<size_t>(i);
        BlockClass cls = kClasses[index % std::size(kClasses)];
        Block& b =
            addBlock(root, cls, 0.25 + (i % columns) * 0.6, 0.25 + (i / columns) * 0.6, 0.5, 0.4);
        styleFill(b, i);
        if (cls == BlockClass::Polygon || cls == BlockClass::FillSpline)
            addVertices(b, {{0, 0}, {1, 0.3}, {0.6, 1}});
        if (cls == BlockClass::TextBlock) static_cast<TextBlock&>(b).Text = u"Note";
        caption(b, u"#" + wide(std::to_string(i)));
        // One child is added per round, so these are the two blocks just before: the first Line,
        // at i = 7, joins the FillSpline at 5 to the TextBlock at 6.
        if (cls == BlockClass::Line && i >= 2)
            connectLine(b, *root.children()[index - 2], *root.children()[index - 1]);
    }
    return d;
}

}  // namespace qb::drawing
