/*
 * Checks font sizes scaled by a zoom percentage, and zoom steps of ten between 20 and 1000.
 */
#include "display/zoom.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(Zoom, FontSizesRoundDownWithAFloorOfFour) {
    // 7 at 110 percent is 7.7 and gives 7; 10 at 20 percent is 2 and is raised to 4.
    struct Case {
        double size;
        int zoom;
        int expected;
    } cases[] = {{10, 100, 10}, {10, 150, 15}, {10, 20, 4},     {7, 110, 7},
                 {4.9, 100, 4}, {3, 100, 4},   {12, 1000, 120}, {8, 55, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " at " << c.zoom);
        EXPECT_EQ(ZoomedFontSize(c.size, c.zoom), c.expected);
    }
}

TEST(Zoom, StepsStopAtTheLimits) {
    EXPECT_EQ(increasedZoom(990), 1000);
    EXPECT_EQ(increasedZoom(1000), 1000);
    EXPECT_EQ(decreasedZoom(30), 20);
    EXPECT_EQ(decreasedZoom(20), 20);
    EXPECT_EQ(increasedZoom(100), 110);
}

}  // namespace
}  // namespace qb
