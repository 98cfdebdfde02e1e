#pragma once

#include <QColor>
#include <QPalette>

#include "controls/color_scheme.h"

namespace qb {

// The palette every window, view, dialog, menu and tooltip of the program shows: the
// theme colour's scheme, or in the dark its dark counterpart (hue kept, every text role
// readable on the role it is drawn on; a theme that is dark already stays as it is).
// Tooltips, notices and hints are drawn in the tooltip roles, pale yellow in the light.
// A selection in a view without the keyboard focus shows in the Inactive group's
// highlight, a quieter one, so that the focused view stands out.
QPalette windowPalette(const ControlColorScheme& scheme, const QColor& theme, bool dark);

// True when `palette` draws light text on a dark window.
bool isDarkPalette(const QPalette& palette);

// Whether reading in the dark darkens the whole window (the default) or only the book's
// own colours, the window keeping the theme colour (the setting "DarkWindow=0").
bool wholeWindowDark();
void setWholeWindowDark(bool whole);

// The dark counterpart of a background the book colours: its hue stays visible (the
// core's darkBackground at the Qt boundary); alpha is kept.
QColor darkBackgroundColor(const QColor& color);

}  // namespace qb
