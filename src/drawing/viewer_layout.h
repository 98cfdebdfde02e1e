#pragma once

#include "drawing/enums.h"

namespace qb::drawing {

// How the block viewer shows its page: on a desk three pages wide and high, or alone on
// a blank canvas.
enum class TViewKind : uint8_t { vkPage, vkBlank };
enum class TGridKind : uint8_t { gkAuto, gkFixed };

// Width of each ruler in device pixels.
inline constexpr int kRulerPixels = 18;

// The viewer's layout, every length in document units.
struct ViewerLayout {
    double canvasWidth = 0;
    double canvasHeight = 0;
    double pageX = 0;  // page origin on the canvas
    double pageY = 0;
    double visibleWidth = 0;
    double visibleHeight = 0;
};

// Lays the page out for a client area of clientWidth x clientHeight pixels, less the
// rulers when they show; `pixelsPerUnit` includes the zoom. Extents are raised to the
// visible size when smaller.
ViewerLayout layoutViewer(double paperWidth, double paperHeight, TViewKind kind, int clientWidth,
                          int clientHeight, bool showRulers, double pixelsPerUnit);

// The ruler step in whole document units: the smallest that is more than 49 pixels long
// on screen, rounded to a multiple of 10 (half to even) when above 10, and at least 10
// in documents measured in centimetres.
int rulerStep(double pixelsPerUnit, UnitType unit);

// A scroll position kept within 0 ... extent - visible.
double clampScroll(double position, double extent, double visible);

}  // namespace qb::drawing
