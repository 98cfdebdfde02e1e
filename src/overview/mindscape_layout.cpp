/*
 * Places overview cells in wrapped rows, measures the area they cover for the scroll bars, and
 * tells which part of a cell a point falls on. The functions keep no state between calls:
 * arranging writes positions into the cells, and the other two read whatever positions the cells
 * hold then. An extent computed before an arrangement is therefore out of date after it.
 */
#include "overview/mindscape_layout.h"

#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qb {

namespace {
constexpr int kEdgeReach = 5;
constexpr int kFooterHeight = 20;
constexpr int kExtentSlack = 100;

ScrollRange scrollRange(int content, int view, int smallestStart, double scale) {
    // Rounding up keeps a partly covered last pixel reachable. Content of 401 at scale 0.5 counts
    // as 201 view pixels.
    const int shown = static_cast<int>(std::ceil(content * scale));
    if (shown < view) return {};
    return {true, static_cast<int>(std::floor(std::min(smallestStart, 0) * scale)), shown, view};
}
}  // namespace

void ArrangeCells(CellList& cells, int clientWidth, const ArrangeMargins& margins) {
    const int64_t available = int64_t{clientWidth} - (margins.left + margins.right);
    int64_t x = margins.left;
    int64_t y = margins.top;
    int64_t rowHeight = 0;
    for (auto& cell : cells) {
        if (x != margins.left && x + margins.left + cell->Width > available) {
            x = margins.left;
            // The next row starts below the tallest cell of this one. With default margins,
            // heights 75 and 90 in the first row put the second at 10 + 90 + 10 = 110.
            y += rowHeight + margins.verticalSpacing;
            rowHeight = 0;
        }
        cell->Top = clampCellCoordinate(y);
        cell->Left = clampCellCoordinate(x);
        x += cell->Width + margins.horizontalSpacing;
        rowHeight = std::max<int64_t>(rowHeight, cell->Height);
    }
}

ContentExtent computeContentExtent(const CellList& cells, int viewWidth, int viewHeight,
                                   double scale) {
    ContentExtent extent;
    if (cells.empty()) return extent;
    int minLeft = cells.front()->Left, minTop = cells.front()->Top;
    int maxRight = 0, maxBottom = 0;
    for (const auto& cell : cells) {
        minLeft = std::min(minLeft, cell->Left);
        minTop = std::min(minTop, cell->Top);
        maxRight = std::max(maxRight, cell->Left + cell->Width);
        maxBottom = std::max(maxBottom, cell->Top + cell->Height);
    }
    // Space left of the origin counts too: cells from -50 to 300 give 50 + 300 + 100 = 450, with
    // the bar's minimum at -50 at scale 1.
    extent.width = std::abs(minLeft) + maxRight + kExtentSlack;
    extent.height = std::abs(minTop) + maxBottom + kExtentSlack;
    extent.horizontal = scrollRange(extent.width, viewWidth, minLeft, scale);
    extent.vertical = scrollRange(extent.height, viewHeight, minTop, scale);
    return extent;
}

int HitTestCell(const TmmObjectBase& cell, int x, int y) {
    const QPoint p(x, y);
    const int right = cell.Left + cell.Width, bottom = cell.Top + cell.Height;
    auto band = [](int left, int top, int r, int b) {
        // QRect takes its bottom-right corner as inclusive, hence the -1.
        return QRect(QPoint(left, top), QPoint(r - 1, b - 1));
    };
    // This test comes first, so points within the cell never count as an edge. With Top 0 and
    // Height 75, y = 74 is inside and 75 to 79 are the bottom edge.
    if (cell.rect().contains(p))
        return cell.ShowFooter && y >= bottom - kFooterHeight ? chFooter : chInside;
    if (band(cell.Left, bottom - kEdgeReach, right, bottom + kEdgeReach).contains(p))
        return chBottomEdge;
    if (band(cell.Left, cell.Top - kEdgeReach, right, cell.Top + kEdgeReach).contains(p))
        return chTopEdge;
    if (band(cell.Left - kEdgeReach, cell.Top, cell.Left + kEdgeReach, bottom).contains(p))
        return chLeftEdge;
    if (band(right - kEdgeReach, cell.Top, right + kEdgeReach, bottom).contains(p))
        return chRightEdge;
    return chNone;
}

}  // namespace qb
