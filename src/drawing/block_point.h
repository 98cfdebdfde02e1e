#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/enums.h"

namespace qb::drawing {

class Block;

// One named control point of a block, in the block's coordinates.
struct BlockPoint {
    double X = 0;
    double Y = 0;
    std::u16string Name;
    PointAlign Align = PointAlign::paScale;
    PointKind Kind = PointKind::pkLeft;
    bool Connect = false;  // the set Style holds psConnect
    MoveStyle Move = MoveStyle::msFree;
    bool Enabled = true;

    // Names as read, resolved by the post-load step into the links below.
    std::u16string CenterPointName;
    std::u16string ConnectedPointsList;

    BlockPoint* centerPoint = nullptr;         // a point of the same block
    std::vector<BlockPoint*> connectedPoints;  // points of other blocks
    Block* attachedTo = nullptr;               // the block whose point connects here
    double initialX = 0;
    double initialY = 0;
    Block* block = nullptr;  // the owner

    // "vertex" in the name marks a vertex of polygons, splines and Bézier chains.
    bool isVertex() const { return Name.find(u"vertex") != std::u16string::npos; }
};

// The points of one block, in collection order. Points live on the heap so that the
// links between points stay valid while the collection changes.
class BlockPoints {
public:
    explicit BlockPoints(Block& owner) : owner_(owner) {}

    // Appends a point named "BlockPoint" and a number no other living point has.
    BlockPoint& add();
    BlockPoint& add(std::u16string_view name, double x, double y, PointKind kind);
    void clear() { points_.clear(); }

    size_t size() const { return points_.size(); }
    bool empty() const { return points_.empty(); }
    BlockPoint& operator[](size_t i) { return *points_[i]; }
    const BlockPoint& operator[](size_t i) const { return *points_[i]; }

    // First point whose Name equals `name` without regard to case; nullptr if none.
    BlockPoint* find(std::u16string_view name);
    const BlockPoint* find(std::u16string_view name) const;
    // The point's X and Y, 0 when there is no such point.
    double x(std::u16string_view name) const;
    double y(std::u16string_view name) const;

    auto begin() const { return points_.begin(); }
    auto end() const { return points_.end(); }

private:
    Block& owner_;
    std::vector<std::unique_ptr<BlockPoint>> points_;
};

}  // namespace qb::drawing
