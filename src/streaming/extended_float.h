#pragma once

#include <array>
#include <cstdint>

namespace qb::streaming {

// The 10-byte x87 extended float of component streams: 64-bit significand with an
// explicit integer bit, 15-bit exponent biased by 16383, sign in the top bit of the
// last byte, all little-endian.
using ExtendedBytes = std::array<uint8_t, 10>;

// Exact: every double, including zeros, subnormals, infinities and NaNs, has an
// extended form that converts back to the same double.
ExtendedBytes doubleToExtended(double value);

// Rounds to the nearest double; magnitudes beyond the double range become infinities,
// tiny ones subnormals or zero. Unnormal and pseudo-denormal encodings are taken by the
// value their bits describe.
double extendedToDouble(const ExtendedBytes& bytes);

}  // namespace qb::streaming
