#pragma once

#include <QColor>
#include <array>
#include <cstdint>
#include <functional>

#include "controls/reading_theme.h"

class QAction;
class QMenu;
class QWidget;

namespace qb {

// The theme menu's colour set, 6 columns by 6 rows, row by row, as RGB.
extern const std::array<uint32_t, 36> kThemePaletteRgb;

// The theme menu's items for the book's own colours: "Light", "Dark" and "System" (one
// of them checked) and "Dim Pictures".
struct ReadingThemeItems {
    QAction* light = nullptr;
    QAction* dark = nullptr;
    QAction* system = nullptr;
    QAction* dimPictures = nullptr;
    // Checks the items for `theme` and `dim` without calling anything.
    void show(ReadingTheme theme, bool dim) const;
};

// Fills `menu` with the items of "&Change Color Theme...": "Karu Default", "Windows
// Style", the palette, "Other Color...", the reading theme items and "Cancel". Each
// colour choice calls `choose` with the new theme colour; each reading choice calls
// `chooseReading` with the theme and picture dimming as the items now show them;
// cancelling anything calls nothing.
ReadingThemeItems fillThemeMenu(QMenu* menu, QWidget* dialogParent,
                                std::function<void(QColor)> choose,
                                std::function<void(ReadingTheme, bool dim)> chooseReading);

}  // namespace qb
