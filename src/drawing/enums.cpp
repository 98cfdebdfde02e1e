/*
 * Holds the identifier tables that tie each enumeration value to its stored spelling, and the
 * search that goes from a spelling back to a value. An entry's position is the ordinal, so every
 * table must list its names in the order of the matching enum in the header. The accessors hand
 * out views of these constant arrays; nameOf indexes such a view and findOrdinal scans it. Adding
 * a value means changing the enum and its table together.
 */
#include "drawing/enums.h"

#include "drawing/text_compare.h"

namespace qb::drawing {

namespace {

using namespace std::string_view_literals;

// Position is the value: "Pixel" stands at index 2 because UnitType::Pixel is 2.
constexpr std::string_view kUnitTypes[] = {"Inch"sv, "Pt"sv, "Pixel"sv, "Millimeter"sv,
                                           "Centimeter"sv};
constexpr std::string_view kPaperKinds[] = {"A1"sv, "A2"sv, "A3"sv, "A4"sv, "Custom"sv};
constexpr std::string_view kOrientations[] = {"Portrait"sv, "Landscape"sv};
// Left, right, top, bottom is the order here, while kPointAligns has left, top, right, bottom.
// Ordinal 2 is therefore salRight in one and paTop in the other, and the two cannot be cast into
// each other.
constexpr std::string_view kBlockAligns[] = {"salScale"sv, "salLeft"sv, "salRight"sv, "salTop"sv,
                                             "salBottom"sv};
// FillPathGradientRect comes after FillNone, not beside FillPathGradient; regrouping the names
// would shift the ordinals away from the enum.
constexpr std::string_view kFillStyles[] = {
    "FillSolid"sv,   "FillPattern"sv, "FillLinearGradient"sv,  "FillPathGradient"sv,
    "FillTexture"sv, "FillNone"sv,    "FillPathGradientRect"sv};
constexpr std::string_view kWrapModes[] = {"TexWrapModeTile"sv, "TexWrapModeTileFlipX"sv,
                                           "TexWrapModeTileFlipY"sv, "TexWrapModeTileFlipXY"sv,
                                           "TexWrapModeClamp"sv};
// The spelling "Patern" is part of the stored identifier. findOrdinal compares whole names, so a
// respelled entry would no longer match documents that hold this form.
constexpr std::string_view kLinePatterns[] = {"LinePaternSolid"sv, "LinePaternDash"sv,
                                              "LinePaternDot"sv, "LinePaternDashDot"sv,
                                              "LinePaternDashDotDot"sv};
// The plain corners run left-top, right-top, left-bottom, right-bottom, but the rotating ones end
// with right-bottom, left-bottom. No fixed offset links the two groups: pkLeftTop 4 goes with
// pkRotateLeftTop 8, yet pkLeftBottom 6 goes with pkRotateLeftBottom 11.
constexpr std::string_view kPointKinds[] = {"pkLeft"sv,
                                            "pkRight"sv,
                                            "pkTop"sv,
                                            "pkBottom"sv,
                                            "pkLeftTop"sv,
                                            "pkRightTop"sv,
                                            "pkLeftBottom"sv,
                                            "pkRightBottom"sv,
                                            "pkRotateLeftTop"sv,
                                            "pkRotateRightTop"sv,
                                            "pkRotateRightBottom"sv,
                                            "pkRotateLeftBottom"sv,
                                            "pkRotate"sv,
                                            "pkLeftRotate"sv,
                                            "pkTopRotate"sv,
                                            "pkRightRotate"sv,
                                            "pkBottomRotate"sv,
                                            "pkRotateCenter"sv,
                                            "pkFreePoint"sv,
                                            "pkSnapPoint"sv,
                                            "pkBlockSnapPoint"sv,
                                            "pkBlockPoint"sv};
constexpr std::string_view kPointAligns[] = {
    "paScale"sv,   "paLeft"sv,       "paTop"sv,      "paRight"sv,       "paBottom"sv,
    "paLeftTop"sv, "paLeftBottom"sv, "paRightTop"sv, "paRightBottom"sv, "paNone"sv};
constexpr std::string_view kMoveStyles[] = {"msFree"sv, "msVertical"sv, "msHorizontal"sv,
                                            "msEllipse"sv};
// Center comes first, so a zero ordinal means centred text, not near-aligned text.
constexpr std::string_view kTextAligns[] = {"TextAlignCenter"sv, "TextAlignFar"sv,
                                            "TextAlignNear"sv};
constexpr std::string_view kFontStyles[] = {"TextFontStyleRegular"sv,   "TextFontStyleBold"sv,
                                            "TextFontStyleItalic"sv,    "TextFontStyleBoldItalic"sv,
                                            "TextFontStyleUnderline"sv, "TextFontStyleStrikeout"sv};
// FillPatternType is a plain number with no enumerators, so this table alone gives each pattern
// ordinal its name: 0 is horizontal, 52 is the solid diamond.
constexpr std::string_view kFillPatterns[] = {
    "FillPatternHorizontal"sv,
    "FillPatternVertical"sv,
    "FillPatternForwardDiagonal"sv,
    "FillPatternBackwardDiagonal"sv,
    "FillPatternCross"sv,
    "FillPatternDiagonalCross"sv,
    "FillPattern05Percent"sv,
    "FillPattern10Percent"sv,
    "FillPattern20Percent"sv,
    "FillPattern25Percent"sv,
    "FillPattern30Percent"sv,
    "FillPattern40Percent"sv,
    "FillPattern50Percent"sv,
    "FillPattern60Percent"sv,
    "FillPattern70Percent"sv,
    "FillPattern75Percent"sv,
    "FillPattern80Percent"sv,
    "FillPattern90Percent"sv,
    "FillPatternLightDownwardDiagonal"sv,
    "FillPatternLightUpwardDiagonal"sv,
    "FillPatternDarkDownwardDiagonal"sv,
    "FillPatternDarkUpwardDiagonal"sv,
    "FillPatternWideDownwardDiagonal"sv,
    "FillPatternWideUpwardDiagonal"sv,
    "FillPatternLightVertical"sv,
    "FillPatternLightHorizontal"sv,
    "FillPatternNarrowVertical"sv,
    "FillPatternNarrowHorizontal"sv,
    "FillPatternDarkVertical"sv,
    "FillPatternDarkHorizontal"sv,
    "FillPatternDashedDownwardDiagonal"sv,
    "FillPatternDashedUpwardDiagonal"sv,
    "FillPatternDashedHorizontal"sv,
    "FillPatternDashedVertical"sv,
    "FillPatternSmallConfetti"sv,
    "FillPatternLargeConfetti"sv,
    "FillPatternZigZag"sv,
    "FillPatternWave"sv,
    "FillPatternDiagonalBrick"sv,
    "FillPatternHorizontalBrick"sv,
    "FillPatternWeave"sv,
    "FillPatternPlaid"sv,
    "FillPatternDivot"sv,
    "FillPatternDottedGrid"sv,
    "FillPatternDottedDiamond"sv,
    "FillPatternShingle"sv,
    "FillPatternTrellis"sv,
    "FillPatternSphere"sv,
    "FillPatternSmallGrid"sv,
    "FillPatternSmallCheckerBoard"sv,
    "FillPatternLargeCheckerBoard"sv,
    "FillPatternOutlinedDiamond"sv,
    "FillPatternSolidDiamond"sv,
};
// These checks catch a missing or surplus entry at compile time, but not two swapped ones, which
// would still compile and pair names with the wrong values.
static_assert(std::size(kFillPatterns) == kFillPatternCount);
static_assert(std::size(kPointKinds) == 22);

}  // namespace

// This view and those of the accessors below refer to arrays with static storage, so callers may
// keep them for the whole run and never free anything.
std::span<const std::string_view> unitTypeNames() {
    return kUnitTypes;
}
std::span<const std::string_view> paperKindNames() {
    return kPaperKinds;
}
std::span<const std::string_view> paperOrientationNames() {
    return kOrientations;
}
std::span<const std::string_view> blockAlignNames() {
    return kBlockAligns;
}
std::span<const std::string_view> fillStyleTypeNames() {
    return kFillStyles;
}
std::span<const std::string_view> textureWrapModeNames() {
    return kWrapModes;
}
std::span<const std::string_view> linePatternNames() {
    return kLinePatterns;
}
std::span<const std::string_view> pointKindNames() {
    return kPointKinds;
}
std::span<const std::string_view> pointAlignNames() {
    return kPointAligns;
}
std::span<const std::string_view> moveStyleNames() {
    return kMoveStyles;
}
std::span<const std::string_view> textAlignNames() {
    return kTextAligns;
}
std::span<const std::string_view> textFontStyleNames() {
    return kFontStyles;
}
std::span<const std::string_view> fillPatternNames() {
    return kFillPatterns;
}

// Scans from the front and returns the index of the first match, so "pixel" looked up in
// unitTypeNames() gives 2. An unknown name, or an empty table, gives nullopt rather than a
// default, which leaves the fallback to the caller.
std::optional<int> findOrdinal(std::span<const std::string_view> names, std::string_view name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (sameTextAscii(names[i], name)) return static_cast<int>(i);
    return std::nullopt;
}

}  // namespace qb::drawing
