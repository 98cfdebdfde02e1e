#pragma once

#include <cstdint>
#include <vector>

#include "drawing/enums.h"

namespace qb::drawing {

// Colours of drawings are 32-bit ARGB, alpha in the top byte.
using Argb = uint32_t;

// A texture or picture as the stream holds it: the bytes of a Windows BMP file, empty
// for an empty picture. Decoding is the painter's business.
using BmpBytes = std::vector<uint8_t>;

// A 1 x 1 white picture at 24 bits per pixel: the texture every new fill starts with.
const BmpBytes& defaultTextureBmp();

struct FillStyle {
    Argb Color = 0xFFFFFFFF;
    FillStyleType Style = FillStyleType::FillSolid;
    FillPatternType Pattern = 0;
    Argb PatternColor = 0xFF000000;
    Argb GradientColor = 0xFF000000;
    double GradientAngle = 0;
    BmpBytes Texture = defaultTextureBmp();
    TextureWrapModeType TextureWrapStyle = TextureWrapModeType::TexWrapModeTile;
    double TextureScaleX = 1;
    double TextureScaleY = 1;
    double TextureOffsetX = 0;
    double TextureOffsetY = 0;
    double TextureShearX = 0;
    double TextureShearY = 0;
};

// Line caps of Stroke.Cap and Stroke.CapEnd, by their GDI+ codes.
enum class LineCap : int32_t {
    Flat = 0,
    Square = 1,
    Round = 2,
    Triangle = 3,
    NoAnchor = 0x10,
    SquareAnchor = 0x11,
    RoundAnchor = 0x12,
    DiamondAnchor = 0x13,
    ArrowAnchor = 0x14,
};
// The cap of a stored code; flat, as drawing has always treated them, for codes that name
// no cap above.
LineCap lineCapOf(int64_t code);

struct StrokeStyle {
    bool Clear = false;
    LineCap Cap = LineCap::Flat;
    LineCap CapEnd = LineCap::Flat;
    Argb Color = 0xFF000000;
    LinePatternType Pattern = LinePatternType::LinePaternSolid;
    double Width = 0.01;
};

}  // namespace qb::drawing
