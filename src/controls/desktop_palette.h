#pragma once

#include <QPalette>

namespace qb {

// The desktop's own palette: its light or dark choice and its system colours. The
// program sets an application palette of its own, which hides the desktop's from
// QGuiApplication::palette(); this is the desktop's as it was before the program set
// one, or as last read again. (Qt 6.4 has no colour scheme hint: a dark desktop is seen
// in its platform theme's palette, whose window is darker than its text.)
QPalette desktopPalette();

// Reads the desktop's palette again after it changed its theme (QEvent::ThemeChange):
// the application palette is reset to the platform theme's, read, and put back.
void rereadDesktopPalette();

}  // namespace qb
