/*
 * Derives a whole set of control colours from one theme colour and turns it into a Qt palette. The
 * desktop's palette is read into a system scheme first, the roles that follow the theme are then
 * overwritten with shifted copies of it, and the result is mapped onto palette roles. The current
 * theme colour is one value for the process; setting it only stores it, and no palette is rebuilt
 * here.
 */
#include "controls/color_scheme.h"
#include "controls/desktop_palette.h"
#include "core/color_ref.h"

#include <algorithm>
#include <cmath>

namespace qb {

QColor colorFromTColor(uint32_t t) {
    const RgbBytes c = unpackColorRef(t);
    return QColor(c.red, c.green, c.blue);
}

uint32_t tcolorFromColor(const QColor& c) {
    return packColorRef({static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                         static_cast<uint8_t>(c.blue())});
}

QColor shiftColor(const QColor& c, int d) {
    // Each channel stops at its own limit, so a big shift can change the hue: (214, 230, 245)
    // shifted by 32 gives (246, 255, 255).
    auto clamp = [d](int v) { return std::clamp(v + d, 0, 255); };
    return QColor(clamp(c.red()), clamp(c.green()), clamp(c.blue()));
}

int colorLightness(const QColor& c) {
    const int hi = std::max({c.red(), c.green(), c.blue()});
    const int lo = std::min({c.red(), c.green(), c.blue()});
    // Halves round up: channels 245 and 214 give 229.5, hence 230.
    return static_cast<int>(std::lround((hi + lo) / 2.0));
}

ControlColorScheme deriveColorScheme(const QColor& theme, const ControlColorScheme& system) {
    // Starting from the system scheme keeps the caption, border and workspace roles, which no line
    // below sets.
    ControlColorScheme s = system;
    // Compares the 8-bit channels without alpha; QColor's own comparison would also look at the
    // colour model and the alpha.
    if (theme.rgb() == system.buttonFace.rgb()) {
        s.faceShade = shiftColor(system.buttonFace, -16);
        s.menuTextShade = shiftColor(system.menuText, 100);
        return s;
    }
    const bool light = colorLightness(theme) >= 100;
    // The sign moves text and highlight away from the theme: down on a light one, up on a dark
    // one. The default theme (214, 230, 245) has lightness 230, so its text becomes (14, 30, 45);
    // a grey of 40 gets text of 240.
    const int sign = light ? 1 : -1;
    s.buttonFace = s.menu = s.scrollBar = theme;
    s.faceShade = shiftColor(theme, -32);
    s.buttonHighlight = shiftColor(theme, 32);
    s.buttonShadow = s.buttonShadow2 = s.desktop = shiftColor(theme, -48);
    s.darkShadow3D = shiftColor(theme, -64);
    s.light3D = shiftColor(theme, 48);
    s.window = shiftColor(theme, light ? 200 : 32);
    s.windowText = s.buttonText = s.menuText = shiftColor(theme, -200 * sign);
    s.highlight = shiftColor(theme, -100 * sign);
    s.highlightText = shiftColor(theme, 200 * sign);
    // Needs menuText from above, and moves it back towards the theme: 14 becomes 114 on a light
    // theme, 240 becomes 140 on a dark one.
    s.menuTextShade = shiftColor(s.menuText, 100 * sign);
    return s;
}

ControlColorScheme systemColorScheme() {
    const QPalette p = desktopPalette();
    ControlColorScheme s;
    s.buttonFace = s.menu = s.scrollBar = p.color(QPalette::Button);
    s.faceShade = p.color(QPalette::Midlight);
    s.buttonHighlight = s.light3D = p.color(QPalette::Light);
    s.buttonShadow = s.buttonShadow2 = s.desktop = p.color(QPalette::Mid);
    s.darkShadow3D = p.color(QPalette::Dark);
    s.window = p.color(QPalette::Base);
    s.windowText = p.color(QPalette::WindowText);
    s.buttonText = s.menuText = p.color(QPalette::ButtonText);
    s.highlight = p.color(QPalette::Highlight);
    s.highlightText = p.color(QPalette::HighlightedText);
    s.menuTextShade = p.color(QPalette::PlaceholderText);
    s.activeCaption = s.inactiveCaption = s.windowFrame = s.activeBorder = s.inactiveBorder =
        s.appWorkspace = p.color(QPalette::Window);
    s.captionText = p.color(QPalette::WindowText);
    return s;
}

QPalette paletteOf(const ControlColorScheme& s, const QColor& theme) {
    // Setting a colour without a group sets it for the active, inactive and disabled groups alike,
    // so disabled controls get no fainter text from here.
    QPalette p;
    p.setColor(QPalette::Window, theme);
    p.setColor(QPalette::WindowText, s.windowText);
    p.setColor(QPalette::Base, s.window);
    p.setColor(QPalette::AlternateBase, s.buttonHighlight);
    p.setColor(QPalette::Text, s.windowText);
    p.setColor(QPalette::Button, s.buttonFace);
    p.setColor(QPalette::ButtonText, s.buttonText);
    p.setColor(QPalette::Light, s.light3D);
    p.setColor(QPalette::Midlight, s.buttonHighlight);
    p.setColor(QPalette::Mid, s.buttonShadow);
    p.setColor(QPalette::Dark, s.darkShadow3D);
    p.setColor(QPalette::Shadow, s.darkShadow3D);
    p.setColor(QPalette::Highlight, s.highlight);
    p.setColor(QPalette::HighlightedText, s.highlightText);
    p.setColor(QPalette::ToolTipBase, s.window);
    p.setColor(QPalette::ToolTipText, s.windowText);
    p.setColor(QPalette::PlaceholderText, s.menuTextShade);
    return p;
}

namespace {
QColor& currentTheme() {
    // Created at the first call, so even code that runs during static initialisation finds the
    // default theme.
    static QColor theme = colorFromTColor(kKaruDefaultThemeColor);
    return theme;
}
}  // namespace

QColor themeColor() {
    return currentTheme();
}
void setThemeColor(const QColor& color) {
    currentTheme() = color;
}

}  // namespace qb
