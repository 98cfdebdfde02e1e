#include "core/system_colors.h"

#include <array>

namespace qb {
namespace {

// Windows' classic scheme, by index, as 0xRRGGBB; index 25 is not defined.
constexpr uint32_t kUndefined = 0xFFFFFFFFu;
constexpr std::array<uint32_t, 31> kClassicColors{
    0xC0C0C0,    // 0 scroll bar
    0x008080,    // 1 desktop
    0x0A246A,    // 2 active caption
    0x808080,    // 3 inactive caption
    0xC0C0C0,    // 4 menu
    0xFFFFFF,    // 5 window
    0x000000,    // 6 window frame
    0x000000,    // 7 menu text
    0x000000,    // 8 window text
    0xFFFFFF,    // 9 caption text
    0xC0C0C0,    // 10 active border
    0xC0C0C0,    // 11 inactive border
    0x808080,    // 12 application workspace
    0x0A246A,    // 13 highlight
    0xFFFFFF,    // 14 highlight text
    0xC0C0C0,    // 15 button face
    0x808080,    // 16 button shadow
    0x808080,    // 17 grey text
    0x000000,    // 18 button text
    0xC0C0C0,    // 19 inactive caption text
    0xFFFFFF,    // 20 button highlight
    0x404040,    // 21 3D dark shadow
    0xC0C0C0,    // 22 3D light
    0x000000,    // 23 info text
    0xFFFFE1,    // 24 info background
    kUndefined,  // 25
    0x000080,    // 26 hot light
    0xA6CAF0,    // 27 gradient of the active caption
    0xC0C0C0,    // 28 gradient of the inactive caption
    0x0A246A,    // 29 menu highlight
    0xC0C0C0,    // 30 menu bar
};

}  // namespace

std::optional<RgbBytes> defaultSystemColor(uint32_t index) {
    if (index >= kClassicColors.size() || kClassicColors[index] == kUndefined) return std::nullopt;
    const uint32_t rgb = kClassicColors[index];
    return RgbBytes{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                    static_cast<uint8_t>(rgb)};
}

std::optional<RgbBytes> resolveColorValue(uint32_t value) {
    if (isSystemColorValue(value)) return defaultSystemColor(value & 0xFFu);
    return unpackColorRef(value);
}

}  // namespace qb
