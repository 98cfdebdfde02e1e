#pragma once

#include <QColor>

#include "drawing/fill_style.h"

namespace qb::drawing {

// How drawings are coloured on screen: as the document stores its colours, or dark
// (lightness turned over, hue kept), with pictures optionally dimmed. One setting for the
// whole program, like the theme colour: set on the UI thread, read while painting, so
// that switching it repaints without reading the drawing again. Light by default.
struct DrawingColors {
    bool dark = false;
    bool dimPictures = false;
};
void setDrawingColors(DrawingColors colors);
DrawingColors drawingColors();

// A colour of the document as it is painted now.
QColor documentColor(Argb argb);

// The share of a picture's brightness left when pictures are dimmed: it is painted at
// this opacity over the dark paper.
inline constexpr double kDimmedPictureOpacity = 0.7;

}  // namespace qb::drawing
