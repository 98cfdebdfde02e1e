#pragma once

#include <cstdint>

// Windows colour values (COLORREF, and TColor when its top byte is clear) as books,
// rich text, metafiles and control streams store them: 0x00BBGGRR. A set top byte marks
// a system colour or a marker, which only the caller can resolve.
namespace qb {

struct RgbBytes {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

constexpr RgbBytes unpackColorRef(uint32_t value) {
    return {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF),
            static_cast<uint8_t>((value >> 16) & 0xFF)};
}

constexpr uint32_t packColorRef(RgbBytes c) {
    return uint32_t{c.red} | uint32_t{c.green} << 8 | uint32_t{c.blue} << 16;
}

constexpr bool isPlainColorRef(uint32_t value) {
    return (value >> 24) == 0;
}

}  // namespace qb
