#pragma once

#include <QColor>
#include <array>
#include <cstdint>
#include <functional>

class QMenu;
class QWidget;

namespace qb {

// The theme menu's colour set, 6 columns by 6 rows, row by row, as RGB.
extern const std::array<uint32_t, 36> kThemePaletteRgb;

// Fills `menu` with the items of "&Change Color Theme...": "Karu Default", "Windows
// Style", the palette, "Other Color..." and "Cancel". Each choice calls `choose` with
// the new theme colour; cancelling anything calls nothing.
void fillThemeMenu(QMenu* menu, QWidget* dialogParent, std::function<void(QColor)> choose);

}  // namespace qb
