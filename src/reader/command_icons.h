#pragma once

#include <QColor>
#include <QIcon>

namespace qb {

// The pictures of the status bar's buttons and of Back and Forward, drawn by the
// program in one ink colour, so that they stay visible on any theme colour (the window
// gives the theme's text colour) and say what they do: triangles step through notes,
// arrows to a bar go to the top or bottom of the page, double chevrons page, a
// magnifier zooms (so zooming never looks like Back or Forward), and arrows with a
// shaft go back and forward in the history.
enum class CommandIcon {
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
    Back,
    Forward,
};

QIcon commandIcon(CommandIcon kind, const QColor& ink);

}  // namespace qb
