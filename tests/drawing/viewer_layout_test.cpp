#include "drawing/viewer_layout.h"

#include <gtest/gtest.h>

#include "drawing/units.h"

namespace qb::drawing {
namespace {

double ppu(UnitType unit, double scale) {
    return kScreenDpi * inchesPerUnit(unit) * scale;
}

TEST(ViewerLayout, RulerStepRule) {
    struct Case {
        UnitType unit;
        double scale;
        int step;
    };
    const Case cases[] = {
        {UnitType::Inch, 1, 1},         // 96 pixels
        {UnitType::Inch, 0.25, 3},      // 2 inches are 48 pixels, too short
        {UnitType::Millimeter, 1, 10},  // 14 mm is 53 pixels, 14 rounds to 10
        {UnitType::Pt, 1, 40},          // 38 points are 51 pixels
        {UnitType::Centimeter, 1, 10},
        {UnitType::Centimeter, 4, 10},  // 4 mm would do, centimetres never go below 10
        {UnitType::Pixel, 1, 50},
        {UnitType::Millimeter, 0.35, 40},  // 38 mm: 50.3 pixels, rounds to 40
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.unit));
        EXPECT_EQ(rulerStep(ppu(c.unit, c.scale), c.unit), c.step) << c.scale;
    }
    // Half-way values round to even: 15 and 25 both give 20.
    EXPECT_EQ(rulerStep(49.5 / 15 + 1e-3, UnitType::Pt), 20);
    EXPECT_EQ(rulerStep(49.5 / 25 + 1e-3, UnitType::Pt), 20);
}

TEST(ViewerLayout, PageViewIsThreePagesOnADesk) {
    ViewerLayout l = layoutViewer(8.27, 11.69, TViewKind::vkPage, 800, 600, true, 96);
    EXPECT_DOUBLE_EQ(l.canvasWidth, 24.81);
    EXPECT_DOUBLE_EQ(l.canvasHeight, 35.07);
    EXPECT_DOUBLE_EQ(l.pageX, 8.27);
    EXPECT_DOUBLE_EQ(l.pageY, 11.69);
    EXPECT_DOUBLE_EQ(l.visibleWidth, (800 - 18) / 96.0);
}

TEST(ViewerLayout, BlankViewSmallerThanTheClientGrowsToIt) {
    ViewerLayout l = layoutViewer(2, 1, TViewKind::vkBlank, 400, 300, false, 96);
    EXPECT_DOUBLE_EQ(l.pageX, 0);
    EXPECT_DOUBLE_EQ(l.canvasWidth, 400 / 96.0);
    EXPECT_DOUBLE_EQ(l.canvasHeight, 300 / 96.0);
    // Nothing to scroll: the canvas equals the visible size.
    EXPECT_EQ(clampScroll(5, l.canvasWidth, l.visibleWidth), 0);
}

TEST(ViewerLayout, ScrollClampsToTheCanvas) {
    EXPECT_EQ(clampScroll(-1, 10, 4), 0);
    EXPECT_EQ(clampScroll(7, 10, 4), 6);
    EXPECT_EQ(clampScroll(3, 10, 4), 3);
}

}  // namespace
}  // namespace qb::drawing
