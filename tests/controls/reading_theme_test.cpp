/*
 * Checks which colours a reading theme gives on a given desktop, how themes are stored by name,
 * and what dimming may change in a picture. Resolving takes the theme, the wish for dimmed
 * pictures and a desktop palette, and yields two flags: dark page, dimmed pictures. The palettes
 * are made by hand, so the desktop running the tests has no say.
 */
#include "controls/reading_theme.h"

#include <gtest/gtest.h>

#include "qt_test_app.h"

namespace qb {
namespace {

QPalette desktop(QColor window, QColor text) {
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    return p;
}

TEST(ReadingTheme, ResolvesAgainstTheDesktop) {
    const QPalette lightDesktop = desktop(QColor(0xEF, 0xEF, 0xEF), Qt::black);
    const QPalette darkDesktop = desktop(QColor(0x2A, 0x2A, 0x2A), QColor(0xE0, 0xE0, 0xE0));
    struct Row {
        const char* name;
        ReadingTheme theme;
        bool dim;
        const QPalette& desktop;
        ReadingColors expected;
    };
    // Rows that end up light ask for dimming too and must not get it: pictures dim only along with
    // a dark page.
    const Row rows[] = {
        {"light stays light on a dark desktop",
         ReadingTheme::Light,
         true,
         darkDesktop,
         {false, false}},
        {"dark on a light desktop", ReadingTheme::Dark, false, lightDesktop, {true, false}},
        {"dark with dimmed pictures", ReadingTheme::Dark, true, lightDesktop, {true, true}},
        {"system follows a dark desktop", ReadingTheme::System, true, darkDesktop, {true, true}},
        {"system follows a light desktop",
         ReadingTheme::System,
         true,
         lightDesktop,
         {false, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(resolveReadingColors(row.theme, row.dim, row.desktop), row.expected);
    }
}

TEST(ReadingTheme, NamesRoundTripAndUnknownNamesAreLight) {
    for (ReadingTheme theme : {ReadingTheme::Light, ReadingTheme::Dark, ReadingTheme::System})
        EXPECT_EQ(readingThemeNamed(nameOfReadingTheme(theme)), theme);
    // Dark's own name came back as Dark in the loop above, so lower-case "dark" is a different
    // name and must fall back to Light.
    EXPECT_EQ(readingThemeNamed("dark"), ReadingTheme::Light);
    EXPECT_EQ(readingThemeNamed(""), ReadingTheme::Light);
}

TEST(ReadingTheme, DimmedPicturesKeepTheirSizeHueAndTransparency) {
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(QColor(240, 120, 60));
    // One clear pixel in a filled picture shows whether dimming touches alpha; (1, 1) below
    // samples the filled part.
    picture.setPixelColor(0, 0, Qt::transparent);
    const QImage dimmed = dimmedPicture(picture).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(dimmed.size(), picture.size());
    EXPECT_EQ(dimmed.pixelColor(0, 0).alpha(), 0);
    const QColor c = dimmed.pixelColor(1, 1);
    // The amount of dimming is left open: red must drop below 240, and the order red, green, blue
    // of 240, 120, 60 must survive.
    EXPECT_LT(c.red(), 240);
    EXPECT_GT(c.red(), c.green());
    EXPECT_GT(c.green(), c.blue());
}

}  // namespace
}  // namespace qb
