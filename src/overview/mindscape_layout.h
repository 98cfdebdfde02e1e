#pragma once

#include <QPoint>
#include <memory>
#include <optional>
#include <vector>

#include "overview/mindscape_cell.h"

namespace qb {

using CellList = std::vector<std::unique_ptr<TmmObjectBase>>;

struct ArrangeMargins {
    int left = 10;
    int right = 10;
    int top = 10;
    int bottom = 10;  // kept for completeness; the arrangement does not use it
    int horizontalSpacing = 10;
    int verticalSpacing = 10;
};

// Places the cells in rows, left to right and top to bottom in list order, within
// `clientWidth`. The first cell of a row never wraps, so a cell wider than the view
// stands alone. Changes positions only.
void ArrangeCells(CellList& cells, int clientWidth, const ArrangeMargins& margins);

// What a scroll bar shows: disabled bars sit at 0 with range 0 and page 1.
struct ScrollRange {
    bool enabled = false;
    int minimum = 0;
    int range = 0;  // the content extent
    int page = 1;
};

struct ContentExtent {
    int width = 0;
    int height = 0;
    ScrollRange horizontal;
    ScrollRange vertical;
};

// The extent of the cells plus 100 pixels, and the scroll bars for a control of
// `viewWidth` × `viewHeight` pixels showing the cells at `scale` (the bars count view
// pixels; the extent stays in document units).
ContentExtent computeContentExtent(const CellList& cells, int viewWidth, int viewHeight,
                                   double scale = 1);

// Hit codes of HitTestCell.
enum CellHit : int {
    chNone = 0,
    chInside = 1,
    chTopEdge = 3,
    chLeftEdge = 5,
    chRightEdge = 6,
    chBottomEdge = 8,
    chFooter = 10,
};

// Where document point (x, y) lies relative to `cell`; the edge bands reach 5 pixels
// to either side of an edge. The first rule that matches decides.
int HitTestCell(const TmmObjectBase& cell, int x, int y);

}  // namespace qb
