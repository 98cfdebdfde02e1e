/*
 * Makes new blocks with the points, caption and names they start with. createBlock chooses by
 * class which parts a block gets; construct allocates it, names it and adds the common parts, and
 * createBlock then appends points particular to the class. A caption is itself a block built by
 * construct. The document reader starts from these same blocks and overwrites them with stored
 * properties, so a change here also changes what an entry missing from a stream leaves behind.
 */
#include <random>

#include "drawing/block.h"

namespace qb::drawing {

namespace {

// Two 64-bit draws become 32 upper-case hex digits, without dashes or braces. The generator is
// seeded once per thread, so callers on different threads share no state.
std::string newGuidHex() {
    thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kHex[] = "0123456789ABCDEF";
    uint64_t halves[2] = {random(), random()};
    // Version 4, variant 1, as generated GUIDs are.
    halves[0] = (halves[0] & ~uint64_t{0xF000}) | 0x4000;
    // The top two bits become binary 10, which makes the 17th digit 8, 9, A or B: a drawn 5 turns
    // into 9, a drawn F into B.
    halves[1] = (halves[1] & ~(uint64_t{0xC} << 60)) | (uint64_t{0x8} << 60);
    std::string out;
    // The highest digit goes first and zeros are kept, so each half gives exactly 16 characters.
    for (uint64_t half : halves)
        for (int shift = 60; shift >= 0; shift -= 4) out += kHex[(half >> shift) & 0xF];
    return out;
}

// Positions lie in a unit square with y growing downward: the named points run clockwise from the
// left top corner, with 0.5 as the middle of a side.
void addBasePoints(Block& b) {
    auto& p = b.Points;
    p.add(u"lefttop", 0, 0, PointKind::pkLeftTop);
    p.add(u"top", 0.5, 0, PointKind::pkTop);
    p.add(u"righttop", 1, 0, PointKind::pkRightTop);
    p.add(u"right", 1, 0.5, PointKind::pkRight);
    p.add(u"rightbottom", 1, 1, PointKind::pkRightBottom);
    p.add(u"bottom", 0.5, 1, PointKind::pkBottom);
    p.add(u"leftbottom", 0, 1, PointKind::pkLeftBottom);
    p.add(u"left", 0, 0.5, PointKind::pkLeft);
    // An empty name leaves the generated one in place. These four sit on the corners already added
    // and differ from them by Kind.
    p.add(u"", 0, 0, PointKind::pkRotateLeftTop);
    p.add(u"", 1, 0, PointKind::pkRotateRightTop);
    p.add(u"", 1, 1, PointKind::pkRotateRightBottom);
    p.add(u"", 0, 1, PointKind::pkRotateLeftBottom);
    p.add(u"rotatecenter", b.rotationCenterX, b.rotationCenterY, PointKind::pkRotateCenter);
}

// The first four repeat the side middles of addBasePoints as separate points, so snapping and
// resizing keep different kinds at one position.
void addSnapPoints(Block& b) {
    auto& p = b.Points;
    p.add(u"", 0, 0.5, PointKind::pkSnapPoint);
    p.add(u"", 0.5, 0, PointKind::pkSnapPoint);
    p.add(u"", 1, 0.5, PointKind::pkSnapPoint);
    p.add(u"", 0.5, 1, PointKind::pkSnapPoint);
    p.add(u"", 0.5, 0.5, PointKind::pkBlockSnapPoint);
}

// The returned reference stays valid while more points are added, because BlockPoints keeps them
// on the heap; pairEnds depends on that.
BlockPoint& addEndPoint(Block& b, std::u16string_view name, double x, double y, PointKind kind,
                        PointAlign align) {
    BlockPoint& p = b.Points.add(name, x, y, kind);
    p.Align = align;
    p.Connect = true;
    return p;
}

// "start" and "end" of lines and arrows turn about each other.
void pairEnds(BlockPoint& start, BlockPoint& end) {
    start.centerPoint = &end;
    end.centerPoint = &start;
}

void addLinePoints(Block& b) {
    BlockPoint& start = addEndPoint(b, u"start", 0, 0, PointKind::pkLeftRotate, PointAlign::paLeft);
    BlockPoint& end = addEndPoint(b, u"end", 1, 0, PointKind::pkRightRotate, PointAlign::paRight);
    b.Points.add(u"top", 0.5, 0, PointKind::pkFreePoint).Move = MoveStyle::msVertical;
    pairEnds(start, end);
}

void addArrowPoints(Block& b) {
    BlockPoint& start =
        addEndPoint(b, u"start", 0, 0.5, PointKind::pkLeftRotate, PointAlign::paLeft);
    BlockPoint& end = addEndPoint(b, u"end", 1, 0.5, PointKind::pkRightRotate, PointAlign::paRight);
    b.Points.add(u"arrowheight", 0.2, 0.2, PointKind::pkBlockPoint).Align = PointAlign::paLeft;
    BlockPoint& clone = b.Points.add(u"arrowheight_clone", 0.2, 0.8, PointKind::pkBlockPoint);
    clone.Align = PointAlign::paLeft;
    clone.Enabled = false;
    b.Points.add(u"lineheight", 1, 0.4, PointKind::pkBlockPoint).Move = MoveStyle::msVertical;
    b.Points.add(u"lineheight_clone", 1, 0.6, PointKind::pkBlockPoint).Enabled = false;
    pairEnds(start, end);
}

// Property setters and the writer cast a block by its blockClass(), so a class with its own C++
// type needs a case here before such a cast is added.
std::unique_ptr<Block> allocate(BlockClass cls) {
    switch (cls) {
        case BlockClass::TextBlock:
            return std::make_unique<TextBlock>();
        case BlockClass::Image:
            return std::make_unique<ImageBlock>();
        case BlockClass::KaruMetaImage:
            return std::make_unique<MetaImageBlock>();
        case BlockClass::Root:
            return std::make_unique<Root>();
        default:
            return std::make_unique<Block>(cls);
    }
}

// Declared early because addCaption and construct call each other. The recursion ends after one
// step, as a caption is built with withCaption false.
std::unique_ptr<Block> construct(BlockClass cls, bool withPoints, bool withCaption);

void addCaption(Block& b) {
    auto caption = construct(BlockClass::TextBlock, true, false);
    caption->Grouped = true;
    caption->Locked = true;
    b.setConstructedCaption(&b.AddChild(std::move(caption)));
}

// CreateEx: every block constructor goes through here.
std::unique_ptr<Block> construct(BlockClass cls, bool withPoints, bool withCaption) {
    auto b = allocate(cls);
    b->Name = std::string(classNameOf(cls)) + newGuidHex();
    // A freshly generated name has never been given a suffix, so the first one is free.
    b->BlockName = std::u16string(b->Name.begin(), b->Name.end()) + u"1";
    if (withPoints) addBasePoints(*b);
    if (withCaption) addCaption(*b);
    // Captions come through here too, so they also start without a stroke and with an opaque black
    // fill.
    if (cls == BlockClass::TextBlock) {
        b->Stroke.Clear = true;
        b->Fill.Color = 0xFF000000;
    }
    return b;
}

}  // namespace

std::unique_ptr<Block> createBlock(BlockClass cls) {
    switch (cls) {
        case BlockClass::Root: {
            return construct(cls, false, false);
        }
        case BlockClass::TextBlock:
            return construct(cls, true, false);
        case BlockClass::Line: {
            auto b = construct(cls, false, true);
            addLinePoints(*b);
            return b;
        }
        case BlockClass::Arrow: {
            auto b = construct(cls, false, true);
            addArrowPoints(*b);
            return b;
        }
        case BlockClass::RoundRect: {
            auto b = construct(cls, true, true);
            b->Points.add(u"radpoint", 0.25, 1, PointKind::pkBlockPoint).Move =
                MoveStyle::msHorizontal;
            addSnapPoints(*b);
            return b;
        }
        case BlockClass::Rect:
        case BlockClass::NewRect:
        case BlockClass::Ellipse:
        case BlockClass::Image:
        case BlockClass::KaruMetaImage: {
            auto b = construct(cls, true, true);
            addSnapPoints(*b);
            return b;
        }
        case BlockClass::Polygon:
        case BlockClass::Polyline:
        case BlockClass::Spline:
        case BlockClass::FillSpline:
        case BlockClass::Bezier:
        case BlockClass::FillBezier: {
            auto b = construct(cls, true, true);
            b->Points.add(u"", 0.5, 0.5, PointKind::pkBlockSnapPoint);
            return b;
        }
        case BlockClass::Block:
            return construct(cls, true, true);
    }
    return construct(cls, true, true);
}

// The number counts points of every kind, not just vertices. A new Polygon has 13 base points and
// one snap point, so its first vertex is "vertex15". The word "vertex" in the name is what
// isVertex looks for.
BlockPoint& addVertex(Block& block, double x, double y) {
    std::string number = std::to_string(block.Points.size() + 1);
    BlockPoint& p = block.Points.add(u"vertex" + std::u16string(number.begin(), number.end()), x, y,
                                     PointKind::pkFreePoint);
    p.Connect = true;
    return p;
}

}  // namespace qb::drawing
