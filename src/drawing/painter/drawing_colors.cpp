/*
 * Holds the one colour setting that painting reads and maps stored colours through it, unchanged
 * in light mode.
 */
#include "drawing/painter/drawing_colors.h"

#include "core/dark_colors.h"

namespace qb::drawing {
namespace {
DrawingColors& current() {
    static DrawingColors colors;
    return colors;
}
}  // namespace

void setDrawingColors(DrawingColors colors) {
    current() = colors;
}

DrawingColors drawingColors() {
    return current();
}

QColor documentColor(Argb argb) {
    QColor c = QColor::fromRgba(argb);
    if (!current().dark) return c;
    const RgbBytes dark = darkColor({static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                                     static_cast<uint8_t>(c.blue())});
    // darkColor works on red, green and blue alone, so the alpha is put back here and translucent
    // colours stay translucent.
    return QColor(dark.red, dark.green, dark.blue, c.alpha());
}

}  // namespace qb::drawing
