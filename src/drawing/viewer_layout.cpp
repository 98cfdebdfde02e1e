/*
 * Works out the block viewer's geometry as plain functions of their arguments: canvas and visible
 * extents, the ruler step and the scroll limits.
 */
#include "drawing/viewer_layout.h"

#include <algorithm>
#include <cmath>

namespace qb::drawing {

ViewerLayout layoutViewer(double paperWidth, double paperHeight, TViewKind kind, int clientWidth,
                          int clientHeight, bool showRulers, double pixelsPerUnit) {
    ViewerLayout l;
    if (kind == TViewKind::vkPage) {
        l.canvasWidth = 3 * paperWidth;
        l.canvasHeight = 3 * paperHeight;
        l.pageX = paperWidth;
        l.pageY = paperHeight;
    } else {
        l.canvasWidth = paperWidth;
        l.canvasHeight = paperHeight;
    }
    int rulers = showRulers ? kRulerPixels : 0;
    // A client area smaller than the rulers counts as zero, not negative. pixelsPerUnit must not
    // be zero.
    l.visibleWidth = std::max(0, clientWidth - rulers) / pixelsPerUnit;
    l.visibleHeight = std::max(0, clientHeight - rulers) / pixelsPerUnit;
    l.canvasWidth = std::max(l.canvasWidth, l.visibleWidth);
    l.canvasHeight = std::max(l.canvasHeight, l.visibleHeight);
    return l;
}

int rulerStep(double pixelsPerUnit, UnitType unit) {
    // Bounded: a step is found at the latest when one unit alone is 50 pixels long.
    int step = 1;
    while (std::lround(step * pixelsPerUnit) <= 49 && step < 1000000) ++step;
    // At 3.78 pixels per unit the loop passes 13 (49.14, rounded to 49) and stops at 14, which
    // becomes 10 here. The final step can thus be shorter than 50 pixels.
    if (step > 10) step = static_cast<int>(std::nearbyint(step / 10.0)) * 10;
    if (unit == UnitType::Centimeter && step < 10) step = 10;
    return step;
}

double clampScroll(double position, double extent, double visible) {
    // The inner maximum keeps the upper limit from falling below 0, which std::clamp does not
    // allow.
    return std::clamp(position, 0.0, std::max(0.0, extent - visible));
}

}  // namespace qb::drawing
