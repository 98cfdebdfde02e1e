#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>

namespace qb {

// Colours as books and settings store them: 0x00BBGGRR, red in the low byte.
QColor colorFromTColor(uint32_t tcolor);
uint32_t tcolorFromColor(const QColor& color);

// The default theme colour, RGB D6E6F5.
inline constexpr uint32_t kKaruDefaultThemeColor = 0xF5E6D6;

// One colour per system colour role, as the maker's controls paint with them.
struct ControlColorScheme {
    QColor buttonFace, menu, scrollBar, faceShade, buttonHighlight, buttonShadow, buttonShadow2,
        desktop, darkShadow3D, light3D, window, windowText, buttonText, menuText, highlight,
        highlightText, menuTextShade, activeCaption, inactiveCaption, captionText, windowFrame,
        activeBorder, inactiveBorder, appWorkspace;
};

// Adds d to each of red, green and blue, clamped to 0..255.
QColor shiftColor(const QColor& c, int d);
// HSL lightness on a 0..255 scale, rounded.
int colorLightness(const QColor& c);

// Derives the scheme from a theme colour. `system` holds the system colour of every
// role; a theme colour equal to the system button face ("Windows Style") keeps them.
ControlColorScheme deriveColorScheme(const QColor& theme, const ControlColorScheme& system);

// The system colours of this desktop, read from its palette (desktopPalette()).
ControlColorScheme systemColorScheme();

// The scheme as a widget palette, for windows that take the theme.
QPalette paletteOf(const ControlColorScheme& scheme, const QColor& theme);

// The theme colour the whole program paints with; starts as kKaruDefaultThemeColor.
QColor themeColor();
void setThemeColor(const QColor& color);

}  // namespace qb
