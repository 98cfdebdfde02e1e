/*
 * Checks that zoom moves in steps of ten and stays within 20 to 1000 at both ends.
 */
#include "document/zoom.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(Zoom, StepsStopAtTheLimits) {
    EXPECT_EQ(increasedZoom(990), 1000);
    EXPECT_EQ(increasedZoom(1000), 1000);
    EXPECT_EQ(decreasedZoom(30), 20);
    EXPECT_EQ(decreasedZoom(20), 20);
    EXPECT_EQ(increasedZoom(100), 110);
}

}  // namespace
}  // namespace qb
