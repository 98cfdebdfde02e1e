/*
 * Converts between hex text and either bytes or UTF-16 code units. Both decoders reject the whole
 * input at the first bad digit and return no partial result, while empty input decodes to an empty
 * value. The encoders write upper case, which the decoders read back.
 */
#include "richtext/hex.h"

namespace qb::rich {

namespace {

// The -1 for a bad character lies outside 0 to 15, so callers need only test the sign.
int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

constexpr char kDigits[] = "0123456789ABCDEF";

}  // namespace

std::optional<std::vector<uint8_t>> decodeHex(std::string_view digits) {
    // With an even length, digits[i + 1] below stays in range.
    if (digits.size() % 2 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(digits.size() / 2);
    for (size_t i = 0; i < digits.size(); i += 2) {
        int hi = digitValue(digits[i]), lo = digitValue(digits[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return out;
}

std::string encodeHex(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

std::optional<std::u16string> decodeHexUnits(std::string_view digits) {
    if (digits.size() % 4 != 0) return std::nullopt;
    std::u16string out;
    for (size_t i = 0; i < digits.size(); i += 4) {
        int unit = 0;
        for (size_t k = 0; k < 4; ++k) {
            int d = digitValue(digits[i + k]);
            if (d < 0) return std::nullopt;
            // "20AC" builds up as 2, 32, 522, 8364, which is 0x20AC. Surrogates pass through as
            // separate units.
            unit = unit * 16 + d;
        }
        out.push_back(static_cast<char16_t>(unit));
    }
    return out;
}

std::string encodeHexUnits(std::u16string_view text) {
    std::string out;
    for (char16_t unit : text)
        for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kDigits[(unit >> shift) & 15]);
    return out;
}

}  // namespace qb::rich
