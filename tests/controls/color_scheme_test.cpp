/*
 * Pins the colours deriveColorScheme makes from one theme colour and a set of system colours. The
 * system colours are fixed here, so the figures do not depend on the desktop the tests run on.
 * Light and dark themes are checked apart, then the threshold between them and the theme that
 * equals the system's button face.
 */
#include "controls/color_scheme.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

QColor rgb(QRgb v) {
    return QColor::fromRgb(v);
}

// The filler 111111 tells a colour taken over from the system from a derived one: a light theme
// must turn window into FFFFFF, while the Windows style must leave it 111111.
ControlColorScheme fixedSystem() {
    ControlColorScheme s;
    for (QColor* c : {&s.buttonFace,      &s.menu,          &s.scrollBar,     &s.faceShade,
                      &s.buttonHighlight, &s.buttonShadow,  &s.buttonShadow2, &s.desktop,
                      &s.darkShadow3D,    &s.light3D,       &s.window,        &s.highlight,
                      &s.highlightText,   &s.menuTextShade, &s.activeCaption, &s.inactiveCaption,
                      &s.captionText,     &s.windowFrame,   &s.activeBorder,  &s.inactiveBorder,
                      &s.appWorkspace})
        *c = rgb(0x111111);
    s.buttonFace = rgb(0xF0F0F0);
    // The loop leaves these three out, so this is where they get their value.
    s.windowText = s.buttonText = s.menuText = rgb(0x000000);
    s.activeCaption = rgb(0x0054E3);
    return s;
}

TEST(ColorScheme, LightThemeFigures) {
    const ControlColorScheme s = deriveColorScheme(rgb(0xD6E6F5), fixedSystem());
    // The highest and lowest channels, F5 (245) and D6 (214), average 229.5, which must round up
    // to 230.
    EXPECT_EQ(colorLightness(rgb(0xD6E6F5)), 230);
    EXPECT_EQ(s.window.rgb(), rgb(0xFFFFFF).rgb());
    EXPECT_EQ(s.windowText.rgb(), rgb(0x0E1E2D).rgb());
    EXPECT_EQ(s.buttonFace.rgb(), rgb(0xD6E6F5).rgb());
    // The shades are the theme colour less a fixed step per channel: 32 here (D6 to B6), then 48,
    // 64, and 100 for the highlight.
    EXPECT_EQ(s.faceShade.rgb(), rgb(0xB6C6D5).rgb());
    EXPECT_EQ(s.buttonShadow.rgb(), rgb(0xA6B6C5).rgb());
    EXPECT_EQ(s.darkShadow3D.rgb(), rgb(0x96A6B5).rgb());
    EXPECT_EQ(s.highlight.rgb(), rgb(0x728291).rgb());
    EXPECT_EQ(s.highlightText.rgb(), rgb(0xFFFFFF).rgb());
    EXPECT_EQ(s.menuTextShade.rgb(), rgb(0x728291).rgb()) << "menu text 0E1E2D + 100";
    EXPECT_EQ(s.activeCaption.rgb(), rgb(0x0054E3).rgb()) << "captions keep the system colour";
}

TEST(ColorScheme, DarkThemeFigures) {
    const ControlColorScheme s = deriveColorScheme(rgb(0x202020), fixedSystem());
    EXPECT_LT(colorLightness(rgb(0x202020)), 100);
    // Dark themes step upwards instead: 20 + C8 (200) gives E8 for text, + 32 gives the window's
    // 40 and + 100 the highlight's 84.
    EXPECT_EQ(s.windowText.rgb(), rgb(0xE8E8E8).rgb());
    EXPECT_EQ(s.window.rgb(), rgb(0x404040).rgb());
    EXPECT_EQ(s.highlight.rgb(), rgb(0x848484).rgb());
    EXPECT_EQ(s.highlightText.rgb(), rgb(0x000000).rgb());
    EXPECT_EQ(s.menuTextShade.rgb(), rgb(0x848484).rgb()) << "menu text E8E8E8 - 100";
}

TEST(ColorScheme, LightnessThresholdIsOneHundred) {
    // (100 + 100) / 2 = 100 is light; (99 + 99) / 2 is dark.
    EXPECT_EQ(deriveColorScheme(rgb(0x646464), fixedSystem()).window.rgb(), rgb(0xFFFFFF).rgb());
    EXPECT_EQ(deriveColorScheme(rgb(0x636363), fixedSystem()).window.rgb(), rgb(0x838383).rgb());
}

TEST(ColorScheme, WindowsStyleKeepsTheSystemColours) {
    const ControlColorScheme system = fixedSystem();
    // F0F0F0 is light, so the usual rule would give a white window; matching the system's button
    // face is what keeps 111111. The face shade is then only 16 darker, not 32.
    const ControlColorScheme s = deriveColorScheme(system.buttonFace, system);
    EXPECT_EQ(s.window.rgb(), system.window.rgb());
    EXPECT_EQ(s.windowText.rgb(), system.windowText.rgb());
    EXPECT_EQ(s.faceShade.rgb(), rgb(0xE0E0E0).rgb());
    EXPECT_EQ(s.menuTextShade.rgb(), rgb(0x646464).rgb());
}

TEST(ColorScheme, TColorIsBlueGreenRed) {
    // 16115414 is F5E6D6 in hex: the same three bytes with blue highest and red lowest.
    EXPECT_EQ(colorFromTColor(16115414).rgb(), rgb(0xD6E6F5).rgb());
    EXPECT_EQ(tcolorFromColor(rgb(0xD6E6F5)), 16115414u);
}

}  // namespace
}  // namespace qb
