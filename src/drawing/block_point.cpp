/*
 * Adds points to a block's collection and finds them by name. The named add builds on the plain
 * one, which has already set the owner and a generated name; look-ups scan in collection order, so
 * the earliest of several equal names wins.
 */
#include "drawing/block_point.h"

#include <atomic>

#include "drawing/text_compare.h"

namespace qb::drawing {

namespace {

// Numbers only grow, so a generated name is unique among the points that exist.
std::atomic<uint64_t> gPointNumber{0};

// The counter is shared by the points of all blocks, and the first name is "BlockPoint1".
std::u16string generatedPointName() {
    std::string digits = std::to_string(++gPointNumber);
    return u"BlockPoint" + std::u16string(digits.begin(), digits.end());
}

}  // namespace

BlockPoint& BlockPoints::add() {
    auto point = std::make_unique<BlockPoint>();
    point->Name = generatedPointName();
    point->block = &owner_;
    points_.push_back(std::move(point));
    return *points_.back();
}

BlockPoint& BlockPoints::add(std::u16string_view name, double x, double y, PointKind kind) {
    BlockPoint& p = add();
    if (!name.empty()) p.Name = name;
    p.X = x;
    p.Y = y;
    p.Kind = kind;
    return p;
}

BlockPoint* BlockPoints::find(std::u16string_view name) {
    for (auto& p : points_)
        if (sameTextAscii(std::u16string_view(p->Name), name)) return p.get();
    return nullptr;
}

const BlockPoint* BlockPoints::find(std::u16string_view name) const {
    return const_cast<BlockPoints*>(this)->find(name);
}

double BlockPoints::x(std::u16string_view name) const {
    const BlockPoint* p = find(name);
    // A missing point and a point at 0 look alike here; use find to tell them apart.
    return p ? p->X : 0;
}

double BlockPoints::y(std::u16string_view name) const {
    const BlockPoint* p = find(name);
    return p ? p->Y : 0;
}

}  // namespace qb::drawing
