/*
 * Translates colours and font character sets between identifiers and numbers, and turns colour
 * values into display RGB. The two constant tables serve both directions by linear search, so a
 * new entry is at once known for reading and writing. Names match exactly, including case.
 */
#include "richtext/colors.h"

#include <array>
#include <utility>

#include "core/system_colors.h"

namespace qb::rich {

namespace {

struct NamedColor {
    std::string_view name;
    int32_t value;
};

// Blue is in the high byte, so clRed is 0x0000FF and clBlue 0xFF0000. Values must stay distinct:
// identOfColor returns the first match, and a second name for the same value would not survive
// being read and written again. The array's size has to grow with the list.
constexpr std::array<NamedColor, 26> kNamedColors{{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", kColorNone},
    {"clDefault", kColorDefault},
    {"clWindowText", kColorWindowText},
    {"clWindow", kColorWindow},
    {"clBtnFace", kColorBtnFace},
    {"clBtnHighlight", kColorBtnHighlight},
}};

struct NamedCharset {
    std::string_view name;
    int value;
};

constexpr std::array<NamedCharset, 19> kNamedCharsets{{
    {"ANSI_CHARSET", 0},      {"DEFAULT_CHARSET", 1},    {"SYMBOL_CHARSET", 2},
    {"MAC_CHARSET", 77},      {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129},
    {"JOHAB_CHARSET", 130},   {"GB2312_CHARSET", 134},   {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", 161},   {"TURKISH_CHARSET", 162},  {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},  {"ARABIC_CHARSET", 178},   {"BALTIC_CHARSET", 186},
    {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222},     {"EASTEUROPE_CHARSET", 238},
    {"OEM_CHARSET", 255},
}};

}  // namespace

std::optional<int32_t> colorFromIdent(std::string_view name) {
    for (const auto& c : kNamedColors)
        if (c.name == name) return c.value;
    return std::nullopt;
}

// The view points at a string literal, so it stays valid for the program's life. An unnamed colour
// such as 0x123456 gives an empty one.
std::string_view identOfColor(int32_t color) {
    for (const auto& c : kNamedColors)
        if (c.value == color) return c.name;
    return {};
}

uint32_t rgbOfColor(int32_t color, uint32_t fallback) {
    // The two markers are not colours and must be caught before the value is resolved.
    if (!isColorSet(color)) return fallback;
    const std::optional<RgbBytes> c = resolveColorValue(static_cast<uint32_t>(color));
    if (!c) return 0x000000;  // a system colour Windows does not define
    // The byte order turns round here: clMaroon, stored as 0x000080, comes out as 0x800000.
    return uint32_t{c->red} << 16 | uint32_t{c->green} << 8 | c->blue;
}

// Zero is a real character set (ANSI_CHARSET), so an unknown name gives nothing rather than 0.
std::optional<int> charsetFromIdent(std::string_view name) {
    for (const auto& c : kNamedCharsets)
        if (c.name == name) return c.value;
    return std::nullopt;
}

std::string_view identOfCharset(int charset) {
    for (const auto& c : kNamedCharsets)
        if (c.value == charset) return c.name;
    return {};
}

}  // namespace qb::rich
