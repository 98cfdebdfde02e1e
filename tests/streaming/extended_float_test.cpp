/*
 * Tests the conversion between double and the ten-byte extended float. The bytes are stored low
 * byte first: eight for the significand, whose top bit is the integer bit, then two for the
 * exponent and sign. Going from double and back must lose nothing, whereas extended values that a
 * double cannot hold are rounded.
 */
#include "streaming/extended_float.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace qb::streaming {
namespace {

using Limits = std::numeric_limits<double>;

TEST(ExtendedFloat, EveryKindOfDoubleRoundTripsBitForBit) {
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             1.5,
                             0.1,
                             -123456.789,
                             1e300,
                             -1e-300,
                             Limits::max(),
                             Limits::min(),
                             Limits::denorm_min(),
                             -4.9e-320,
                             2.5e-310,
                             Limits::infinity(),
                             -Limits::infinity(),
                             3.141592653589793};
    for (double v : values) {
        SCOPED_TRACE(v);
        double back = extendedToDouble(doubleToExtended(v));
        // Compares bits because 0.0 == -0.0 would hide a lost sign. NaN is checked apart, by kind
        // only.
        EXPECT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(v));
    }
    EXPECT_TRUE(std::isnan(extendedToDouble(doubleToExtended(Limits::quiet_NaN()))));
}

TEST(ExtendedFloat, EncodesOnePointFiveAsTheStreamsDo) {
    // 1.5 is binary 1.1, so the top significand byte is 0xC0, and the exponent 0 is stored with
    // the bias 16383, 0x3FFF. For -2.0 the exponent 1 gives 0x4000, and the sign bit makes it
    // 0xC000.
    ExtendedBytes expected{0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F};
    EXPECT_EQ(doubleToExtended(1.5), expected);
    ExtendedBytes minusTwo{0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0};
    EXPECT_EQ(doubleToExtended(-2.0), minusTwo);
    EXPECT_EQ(doubleToExtended(0.0), ExtendedBytes{});
}

TEST(ExtendedFloat, ValuesBeyondDoublePrecisionOrRangeRound) {
    // 1 + 2^-63: the lowest significand bit is lost, the value rounds to 1.
    ExtendedBytes justAboveOne{1, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
    EXPECT_EQ(extendedToDouble(justAboveOne), 1.0);
    // 1 + 2^-53 + 2^-63 lies above the half-way point and rounds up.
    ExtendedBytes aboveHalf{1, 0x04, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
    // Doubles next to 1 are 2^-52 apart, so 2^-53 alone would be a tie. The lowest bit decides it
    // upwards and must not be dropped before rounding.
    EXPECT_EQ(extendedToDouble(aboveHalf), 1.0 + std::ldexp(1.0, -52));
    ExtendedBytes huge{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x7F};
    // Exponent 0x7FFE is still finite in the extended form but far above the largest double.
    EXPECT_EQ(extendedToDouble(huge), Limits::infinity());
    ExtendedBytes tiny{0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00};
    // This is 2^-16382, far below the smallest double above zero, 2^-1074.
    EXPECT_EQ(extendedToDouble(tiny), 0.0);
    // An unnormal (integer bit clear) is taken by the value of its bits: 0.5 * 2^0.
    ExtendedBytes unnormal{0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F};
    EXPECT_EQ(extendedToDouble(unnormal), 0.5);
}

}  // namespace
}  // namespace qb::streaming
