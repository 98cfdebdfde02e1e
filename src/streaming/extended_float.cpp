/*
 * Converts between doubles and the 10-byte extended form by working on the bits, so the result
 * does not depend on the platform's long double. One direction splits the double into sign,
 * exponent and mantissa and has pack lay out the bytes; the other gathers the bytes and lets ldexp
 * scale the significand.
 */
#include "streaming/extended_float.h"

#include <bit>
#include <cmath>
#include <limits>

namespace qb::streaming {

namespace {

constexpr int kExtendedBias = 16383;
constexpr int kDoubleBias = 1023;
constexpr uint16_t kMaxExponent = 0x7FFF;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

ExtendedBytes pack(bool negative, uint16_t exponent, uint64_t significand) {
    ExtendedBytes out{};
    for (size_t i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(significand >> (8 * i));
    uint16_t top = exponent | (negative ? 0x8000 : 0);
    out[8] = static_cast<uint8_t>(top);
    out[9] = static_cast<uint8_t>(top >> 8);
    return out;
}

}  // namespace

ExtendedBytes doubleToExtended(double value) {
    auto bits = std::bit_cast<uint64_t>(value);
    bool negative = (bits >> 63) != 0;
    int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
    // The shift by 11 moves the 52-bit fraction directly below the integer bit, so a NaN keeps its
    // payload and infinity has a zero fraction.
    if (exponent == 0x7FF) return pack(negative, kMaxExponent, kIntegerBit | (mantissa << 11));
    if (exponent == 0 && mantissa == 0) return pack(negative, 0, 0);
    if (exponent == 0) {
        // Subnormal doubles are normal numbers in the wider exponent range.
        int shift = std::countl_zero(mantissa);
        uint64_t significand = mantissa << shift;
        // The smallest subnormal has mantissa 1: shift is 63 and unbiased is -1074, the power of
        // two it stands for.
        int unbiased = -kDoubleBias + 1 + 11 - shift;
        return pack(negative, static_cast<uint16_t>(unbiased + kExtendedBias), significand);
    }
    uint64_t significand = kIntegerBit | (mantissa << 11);
    return pack(negative, static_cast<uint16_t>(exponent - kDoubleBias + kExtendedBias),
                significand);
}

double extendedToDouble(const ExtendedBytes& bytes) {
    uint64_t significand = 0;
    for (size_t i = 0; i < 8; ++i) significand |= uint64_t{bytes[i]} << (8 * i);
    uint16_t top = static_cast<uint16_t>(bytes[8] | (bytes[9] << 8));
    bool negative = (top & 0x8000) != 0;
    int exponent = top & kMaxExponent;
    double magnitude;
    if (exponent == kMaxExponent) {
        // Shifting left drops the integer bit, so the fraction alone separates infinity from NaN.
        magnitude = (significand << 1) == 0 ? std::numeric_limits<double>::infinity()
                                            : std::numeric_limits<double>::quiet_NaN();
    } else {
        // Converting the 64-bit significand rounds once to nearest; the scaling by a
        // power of two is exact unless the result leaves the double range.
        int scale = (exponent == 0 ? 1 : exponent) - kExtendedBias - 63;
        magnitude = std::ldexp(static_cast<double>(significand), scale);
    }
    return negative ? -magnitude : magnitude;
}

}  // namespace qb::streaming
