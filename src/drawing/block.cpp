/*
 * Gives drawing blocks their tree, their geometry and their way of reporting changes. A block's
 * box is placed in its parent's frame, so page positions and bounds come from climbing the parent
 * links and applying one frame after another. Notifications climb the same links to the top, where
 * a Root turns their codes into calls of its hooks; in a tree without a Root they are dropped.
 */
#include "drawing/block.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/units.h"

namespace qb::drawing {

namespace {

using namespace std::string_view_literals;

// Indexed by the BlockClass value, so the names must stand in the enum's order. The assertion
// below catches a missing name, but not two that are swapped.
constexpr std::string_view kClassNames[] = {
    "Block"sv,      "Root"sv,      "Rect"sv,       "NewRect"sv, "RoundRect"sv,    "Ellipse"sv,
    "Line"sv,       "TextBlock"sv, "Image"sv,      "Polygon"sv, "Polyline"sv,     "Spline"sv,
    "FillSpline"sv, "Bezier"sv,    "FillBezier"sv, "Arrow"sv,   "KaruMetaImage"sv};
static_assert(std::size(kClassNames) == kBlockClassCount);

}  // namespace

std::string_view classNameOf(BlockClass cls) {
    return kClassNames[static_cast<size_t>(cls)];
}

std::optional<BlockClass> findBlockClass(std::string_view name) {
    for (int i = 0; i < kBlockClassCount; ++i)
        if (kClassNames[i] == name) return static_cast<BlockClass>(i);
    return std::nullopt;
}

// A default RectF is the point (0, 0), not an empty area, so a union has to start from a real
// point, as GetBoxBounds does.
void RectF::unite(const RectF& other) {
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

Block::Block(BlockClass cls) : class_(cls) {}

Block::~Block() = default;

Block& Block::AddChild(std::unique_ptr<Block> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    Block& added = *children_.back();
    // Only a direct child of the Root is announced; a block added to a group deeper down is not.
    if (class_ == BlockClass::Root) Notify(kNotifyChildAdded);
    return added;
}

std::unique_ptr<Block> Block::detachChild(size_t index) {
    // An index out of range throws here, before the list has changed.
    std::unique_ptr<Block> child = std::move(children_.at(index));
    children_.erase(children_.begin() + static_cast<ptrdiff_t>(index));
    child->parent_ = nullptr;
    // Otherwise constructedCaption() would point to a block that this one no longer owns.
    if (child.get() == constructedCaption_) constructedCaption_ = nullptr;
    return child;
}

const Root* Block::root() const {
    const Block* top = this;
    while (top->parent_) top = top->parent_;
    // The cast relies on the class tag alone, so a block tagged Root must really be a Root object.
    return top->class_ == BlockClass::Root ? static_cast<const Root*>(top) : nullptr;
}

// Turns the point about the block's origin, then shifts it. With Left 10, Top 20 and Angle 90, the
// point (5, 0) becomes (10, 25).
PointF Block::toParent(PointF p) const {
    double radians = Angle * std::numbers::pi / 180.0;
    double c = std::cos(radians);
    double s = std::sin(radians);
    return {Left + p.x * c - p.y * s, Top + p.x * s + p.y * c};
}

PointF Block::toPage(PointF p) const {
    // The Root's frame is the page itself.
    for (const Block* b = this; b && b->class_ != BlockClass::Root; b = b->parent_)
        p = b->toParent(p);
    return p;
}

// All four corners are needed because a turned box can reach left of or above its origin: a 2 by 1
// box at (0, 0) with Angle 90 spans -1 to 0 across and 0 to 2 down.
RectF Block::GetBoxBounds() const {
    const PointF corners[] = {{0, 0}, {Width, 0}, {Width, Height}, {0, Height}};
    PointF first = toPage(corners[0]);
    RectF bounds{first.x, first.y, first.x, first.y};
    for (const PointF& corner : corners) {
        PointF p = toPage(corner);
        bounds.unite({p.x, p.y, p.x, p.y});
    }
    return bounds;
}

RectF Block::GetBounds(double pixelSize) const {
    RectF bounds = GetBoxBounds();
    // With a pixelSize of 1/96 the floor is about 0.073, so an outline of 0.01 still gets that
    // margin.
    double margin = std::max(Stroke.Width, 7 * pixelSize);
    bounds = {bounds.left - margin, bounds.top - margin, bounds.right + margin,
              bounds.bottom + margin};
    for (const auto& child : children_) bounds.unite(child->GetBounds(pixelSize));
    return bounds;
}

void Block::ConvertUnits(UnitType from, UnitType to) {
    double ratio = unitRatio(from, to);
    for (const auto& p : Points) {
        p->X = convertLength(p->X, ratio);
        p->Y = convertLength(p->Y, ratio);
    }
    Stroke.Width = convertLength(Stroke.Width, ratio);
    Left = convertLength(Left, ratio);
    Top = convertLength(Top, ratio);
    Width = convertLength(Width, ratio);
    Height = convertLength(Height, ratio);
    rotationCenterX = static_cast<float>(rotationCenterX * ratio);
    rotationCenterY = static_cast<float>(rotationCenterY * ratio);
    for (const auto& child : children_) child->ConvertUnits(from, to);
}

void Block::Notify(int code, std::span<const double> params) {
    Block* top = this;
    while (top->parent_) top = top->parent_;
    if (top->class_ == BlockClass::Root) static_cast<Root*>(top)->HandleNotification(code, params);
}

void Root::HandleNotification(int code, std::span<const double> params) {
    switch (code) {
        case kNotifyInvalidateRect:
            // The parameters are read by index, so a call with fewer than four is ignored.
            if (onInvalidateRect && params.size() >= 4)
                onInvalidateRect({params[0], params[1], params[2], params[3]});
            break;
        case kNotifyChildAdded:
            if (onChange) onChange();
            break;
        case kNotifySurfaceRequest:
            if (onSurfaceRequest) onSurfaceRequest();
            break;
        default:
            break;
    }
}

}  // namespace qb::drawing
