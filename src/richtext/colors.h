#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Colours of rich-text styles are Windows colour values (TColor): 0x00BBGGRR, the
// "none" and "default" markers, or a system colour index with the high byte set.
namespace qb::rich {

inline constexpr int32_t kColorNone = 0x1FFFFFFF;
inline constexpr int32_t kColorDefault = 0x20000000;
inline constexpr int32_t kColorWindowText = static_cast<int32_t>(0xFF000008);
inline constexpr int32_t kColorWindow = static_cast<int32_t>(0xFF000005);
inline constexpr int32_t kColorBtnFace = static_cast<int32_t>(0xFF00000F);
inline constexpr int32_t kColorBtnHighlight = static_cast<int32_t>(0xFF000014);

// The value of a colour identifier as component streams write it ("clBlue",
// "clWindowText"); nothing for a name we do not know.
std::optional<int32_t> colorFromIdent(std::string_view name);
// The identifier a writer uses for a colour, or empty when it is written as a number.
std::string_view identOfColor(int32_t color);

// 0xRRGGBB of a colour for display; system colours get fixed values, and "none" or
// "default" give `fallback`.
uint32_t rgbOfColor(int32_t color, uint32_t fallback);
inline bool isColorSet(int32_t color) {
    return color != kColorNone && color != kColorDefault;
}

// Font character sets as component streams name them ("RUSSIAN_CHARSET").
std::optional<int> charsetFromIdent(std::string_view name);
std::string_view identOfCharset(int charset);

}  // namespace qb::rich
