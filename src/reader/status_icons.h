#pragma once

#include <QColor>
#include <QIcon>

namespace qb {

// The status bar's button pictures, drawn by the program in one ink colour, so that
// they stay visible on any theme colour (the window gives the theme's button-text
// colour) and say what they do: triangles step through notes, arrows to a bar go to the
// top or bottom of the page, double chevrons page, and a magnifier zooms (so zooming
// never looks like Back or Forward).
enum class StatusIcon {
    FirstNote,
    PreviousNote,
    NextNote,
    LastNote,
    TopOfPage,
    BottomOfPage,
    PageUp,
    PageDown,
    ZoomOut,
    ZoomNormal,
    ZoomIn,
};

QIcon statusIcon(StatusIcon kind, const QColor& ink);

}  // namespace qb
