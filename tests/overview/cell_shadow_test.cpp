/*
 * Checks the blur on one-row images small enough to work out by hand, then the cell shadow built
 * with it. The shadow image is larger than its cell by a fixed margin, so the tests read pixels at
 * the cell's position inside that margin. Images are converted to plain ARGB first, since
 * premultiplied colours would not compare directly.
 */
#include "overview/cell_shadow.h"

#include <gtest/gtest.h>

#include "overview/gaussian_blur.h"

namespace qb {
namespace {

TEST(GaussianBlur, WeightsFollowTheRadiusAndRepeatTheEdges) {
    QImage line(5, 1, QImage::Format_ARGB32);
    line.fill(0);
    line.setPixel(2, 0, 0xFFFFFFFF);
    // The weights are 0.607, 1 and 0.607, with sum 2.213. The centre keeps 255 / 2.213 = 115 and
    // each neighbour gets 0.607 × 255 / 2.213 = 70.
    gaussianBlur(line, 2.0);  // weights exp(-0.5), 1, exp(-0.5), normalised
    EXPECT_EQ(qAlpha(line.pixel(2, 0)), 115);
    EXPECT_EQ(qAlpha(line.pixel(1, 0)), 70);
    EXPECT_EQ(qAlpha(line.pixel(3, 0)), 70);
    EXPECT_EQ(qAlpha(line.pixel(0, 0)), 0);

    QImage edge(3, 1, QImage::Format_ARGB32);
    edge.fill(0xFF204060);
    // The radius is wider than the image. Repeating the edge pixels keeps a uniform row unchanged,
    // whereas counting the outside as transparent would fade it.
    gaussianBlur(edge, 5.0);
    EXPECT_EQ(edge.pixel(0, 0), 0xFF204060u);
}

TmmObjectBase shadowCell(uint32_t color) {
    TmmObjectBase cell;
    cell.Width = 40;
    cell.Height = 30;
    cell.ShadowColor = color;
    cell.ShadowBlur = 4;
    return cell;
}

TEST(CellShadow, ColourRules) {
    struct Case {
        const char* name;
        uint32_t color;
        QRgb centre;  // unpremultiplied
    } cases[] = {
        {"grey", 0xFF7F7F7F, 0xFF7F7F7F},
        {"colour 0 casts near black", 0, 0xFF010101},
        {"opaque black casts nothing", 0xFF000000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage shadow = buildCellShadow(shadowCell(c.color)).convertToFormat(QImage::Format_ARGB32);
        // There are 25 pixels of margin on each side: 40 + 50 = 90 and 30 + 50 = 80.
        ASSERT_EQ(shadow.size(), QSize(90, 80));
        EXPECT_EQ(shadow.pixel(45, 40), c.centre);
        EXPECT_EQ(shadow.pixel(0, 0), 0u);
    }
}

TEST(CellShadow, EdgesFadeOutsideTheCellRectangle) {
    QImage shadow = buildCellShadow(shadowCell(0xFF7F7F7F)).convertToFormat(QImage::Format_ARGB32);
    // The cell's left edge is at x 25, so 26 is just inside and 24 just outside. The blur reaches
    // down to 22, which leaves 21 empty.
    const int inside = qAlpha(shadow.pixel(26, 40)), edge = qAlpha(shadow.pixel(24, 40));
    const int outside = qAlpha(shadow.pixel(21, 40));
    EXPECT_LT(inside, 255);
    EXPECT_LT(edge, inside);
    EXPECT_GT(edge, 0);
    EXPECT_EQ(outside, 0);  // beyond the blur's reach of 3 pixels
}

TEST(CellShadow, AbsurdCellsCastNoShadow) {
    TmmObjectBase cell = shadowCell(0xFF7F7F7F);
    cell.Width = 1 << 30;
    EXPECT_TRUE(buildCellShadow(cell).isNull());
    cell.Width = -5;
    EXPECT_TRUE(buildCellShadow(cell).isNull());
}

}  // namespace
}  // namespace qb
