/*
 * Checks the geometry of the overview without a window: placing cells in rows, measuring the area
 * to scroll, and telling which part of a cell a point hits. The inputs are bare cells with set
 * positions and sizes, and the functions either move the cells or return plain numbers. The
 * expected values assume the default margins and gaps of 10 pixels.
 */
#include "overview/mindscape_layout.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

CellList cellsOfSize(int count, int width = 100, int height = 75) {
    CellList cells;
    for (int i = 0; i < count; ++i) {
        cells.push_back(std::make_unique<TmmObjectBase>());
        cells.back()->Width = width;
        cells.back()->Height = height;
    }
    return cells;
}

TEST(ArrangeCells, FillsRowsAndWrapsWhenTheNextCellWouldPassTheMargin) {
    CellList cells = cellsOfSize(5);
    ArrangeCells(cells, 300, {});
    // The second cell starts at 10 + 100 + 10 = 120. A third would start at 230 and end at 330,
    // past 300, so it wraps. Rows are 75 + 10 = 85 apart.
    const QPoint expected[] = {{10, 10}, {120, 10}, {10, 95}, {120, 95}, {10, 180}};
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(QPoint(cells[i]->Left, cells[i]->Top), expected[i]);
    }
}

TEST(ArrangeCells, RowHeightIsTheTallestCellAndAWideCellStandsAlone) {
    CellList cells = cellsOfSize(3);
    cells[0]->Height = 200;
    cells[1]->Width = 500;
    ArrangeCells(cells, 300, {});
    // The wide cell does not fit beside the first and takes a new row at 10 + 200 + 10 = 220. The
    // next cell cannot join it and goes to 220 + 75 + 10 = 305.
    EXPECT_EQ(QPoint(cells[1]->Left, cells[1]->Top), QPoint(10, 220));
    EXPECT_EQ(QPoint(cells[2]->Left, cells[2]->Top), QPoint(10, 305));
}

TEST(ContentExtent, BoundingBoxPlusSlackDecidesTheBars) {
    CellList cells = cellsOfSize(2);
    cells[0]->Top = 5;
    cells[1]->Top = 400;
    ContentExtent extent = computeContentExtent(cells, 300, 400);
    // The extent adds the distance of the topmost cell from zero, the lowest bottom edge (400 +
    // 75) and 100 of slack. The width gets 0 + 100 + 100 = 200, which fits in 300, so that bar is
    // off with range 0 and page 1.
    EXPECT_EQ(extent.height, 5 + 475 + 100);
    EXPECT_TRUE(extent.vertical.enabled);
    EXPECT_EQ(extent.vertical.range, 580);
    EXPECT_EQ(extent.vertical.page, 400);
    EXPECT_EQ(extent.vertical.minimum, 0);
    EXPECT_EQ(extent.width, 200);
    EXPECT_FALSE(extent.horizontal.enabled);
    EXPECT_EQ(extent.horizontal.range, 0);
    EXPECT_EQ(extent.horizontal.page, 1);
}

TEST(ContentExtent, NegativePositionsStartTheBarBelowZero) {
    CellList cells = cellsOfSize(1, 600, 75);
    cells[0]->Left = -50;
    cells[0]->Top = -20;
    ContentExtent extent = computeContentExtent(cells, 300, 100);
    // The right edge is -50 + 600 = 550, and the 50 pixels left of zero are added to it. The bar's
    // minimum is the negative position itself, so those pixels can be scrolled to.
    EXPECT_EQ(extent.width, 50 + 550 + 100);
    EXPECT_TRUE(extent.horizontal.enabled);
    EXPECT_EQ(extent.horizontal.minimum, -50);
    EXPECT_EQ(extent.height, 20 + 55 + 100);
    EXPECT_EQ(extent.vertical.minimum, -20);
}

TEST(ContentExtent, NoCellsDisableBothBars) {
    ContentExtent extent = computeContentExtent({}, 300, 100);
    EXPECT_FALSE(extent.horizontal.enabled);
    EXPECT_FALSE(extent.vertical.enabled);
}

// Right and bottom edges are exclusive: the cell covers x 100 to 199 and y 100 to 174. The bands
// lie outside it, at 95 to 99 and 200 to 204 across, and at 95 to 99 and 175 to 179 down. A point
// diagonal to a corner belongs to no band.
TEST(HitTestCell, EdgeBandsReachFivePixelsEitherSide) {
    TmmObjectBase cell;
    cell.Left = 100;
    cell.Top = 100;  // right edge 200, bottom edge 175
    struct Case {
        int x, y, expected;
    } cases[] = {
        {100, 100, chInside},     {199, 174, chInside},     {150, 175, chBottomEdge},
        {150, 178, chBottomEdge}, {150, 179, chBottomEdge}, {150, 180, chNone},
        {150, 181, chNone},       {150, 95, chTopEdge},     {150, 94, chNone},
        {95, 150, chLeftEdge},    {94, 150, chNone},        {200, 150, chRightEdge},
        {204, 150, chRightEdge},  {205, 150, chNone},       {97, 97, chNone},
        {97, 177, chNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(HitTestCell(cell, c.x, c.y), c.expected);
    }
    cell.ShowFooter = true;
    // The footer is the lowest 20 rows, 155 to 174, and is tested before the plain inside.
    EXPECT_EQ(HitTestCell(cell, 150, 155), chFooter);
    EXPECT_EQ(HitTestCell(cell, 150, 154), chInside);
}

}  // namespace
}  // namespace qb
