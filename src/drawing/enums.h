/*
 * Defines the enumerations of block documents and the two ways between a value and its identifier.
 * nameOf indexes a table by value, and findOrdinal searches a table and returns an ordinal for the
 * caller to cast back. The caller must pass the table that belongs to the type, because the
 * compiler accepts any pairing.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qb::drawing {

// Enumerations of block documents. The stored form is the identifier; the ordinal is the
// in-memory value. Identifier tables below keep the spellings of the stored form.
enum class UnitType : uint8_t { Inch, Pt, Pixel, Millimeter, Centimeter };
// Enumerators here and below take their values from their position, so inserting one in the middle
// renumbers those after it and needs the same change in the name table.
enum class PaperKind : uint8_t { A1, A2, A3, A4, Custom };
enum class PaperOrientation : uint8_t { Portrait, Landscape };
enum class BlockAlign : uint8_t { salScale, salLeft, salRight, salTop, salBottom };
enum class FillStyleType : uint8_t {
    FillSolid,
    FillPattern,
    FillLinearGradient,
    FillPathGradient,
    FillTexture,
    FillNone,
    FillPathGradientRect,
};
enum class TextureWrapModeType : uint8_t {
    TexWrapModeTile,
    TexWrapModeTileFlipX,
    TexWrapModeTileFlipY,
    TexWrapModeTileFlipXY,
    TexWrapModeClamp,
};
enum class LinePatternType : uint8_t {
    LinePaternSolid,
    LinePaternDash,
    LinePaternDot,
    LinePaternDashDot,
    LinePaternDashDotDot,
};
enum class PointKind : uint8_t {
    pkLeft,
    pkRight,
    pkTop,
    pkBottom,
    pkLeftTop,
    pkRightTop,
    pkLeftBottom,
    pkRightBottom,
    pkRotateLeftTop,
    pkRotateRightTop,
    pkRotateRightBottom,
    pkRotateLeftBottom,
    pkRotate,
    pkLeftRotate,
    pkTopRotate,
    pkRightRotate,
    pkBottomRotate,
    pkRotateCenter,
    pkFreePoint,
    pkSnapPoint,
    pkBlockSnapPoint,
    pkBlockPoint,
};
enum class PointAlign : uint8_t {
    paScale,
    paLeft,
    paTop,
    paRight,
    paBottom,
    paLeftTop,
    paLeftBottom,
    paRightTop,
    paRightBottom,
    paNone,
};
enum class MoveStyle : uint8_t { msFree, msVertical, msHorizontal, msEllipse };
enum class TextAlignType : uint8_t { TextAlignCenter, TextAlignFar, TextAlignNear };
// These are ordinals, not flags to be combined: bold 1 with underline 4 would give 5, which is
// strikeout. Bold italic therefore has a value of its own.
enum class TextFontStyle : uint8_t {
    TextFontStyleRegular,
    TextFontStyleBold,
    TextFontStyleItalic,
    TextFontStyleBoldItalic,
    TextFontStyleUnderline,
    TextFontStyleStrikeout,
};
// Ordinals 0-52, one for one the hatch styles of the same number.
using FillPatternType = uint8_t;
// One more than the highest pattern ordinal, so a valid pattern is below this number. The name
// table is checked against it at compile time.
inline constexpr int kFillPatternCount = 53;

// Identifier tables, indexed by ordinal.
std::span<const std::string_view> unitTypeNames();
std::span<const std::string_view> paperKindNames();
std::span<const std::string_view> paperOrientationNames();
std::span<const std::string_view> blockAlignNames();
std::span<const std::string_view> fillStyleTypeNames();
std::span<const std::string_view> textureWrapModeNames();
std::span<const std::string_view> linePatternNames();
std::span<const std::string_view> pointKindNames();
std::span<const std::string_view> pointAlignNames();
std::span<const std::string_view> moveStyleNames();
std::span<const std::string_view> textAlignNames();
std::span<const std::string_view> textFontStyleNames();
std::span<const std::string_view> fillPatternNames();
inline constexpr std::string_view kPointStyleConnect = "psConnect";

// The ordinal whose identifier equals `name` without regard to ASCII case.
std::optional<int> findOrdinal(std::span<const std::string_view> names, std::string_view name);

// Indexes without a range check, so the value must be below names.size(). A number cast to an enum
// has to be checked first: 5 cast to UnitType would read past the five unit names.
template <typename E>
std::string_view nameOf(std::span<const std::string_view> names, E value) {
    return names[static_cast<size_t>(value)];
}

}  // namespace qb::drawing
