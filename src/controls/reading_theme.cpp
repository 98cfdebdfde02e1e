/*
 * Settles whether book content is painted dark, and converts its colours and pictures to match.
 * The colour functions pass through the core's byte triples, which carry no alpha, so each one
 * hands the original alpha back to the result.
 */
#include "controls/reading_theme.h"

#include <QImage>
#include <QPainter>

#include "controls/window_palette.h"
#include "core/dark_colors.h"

namespace qb {
namespace {

// Dimmed pictures keep this share of their brightness: enough to be read, no longer a
// bright patch on a dark page.
constexpr double kDimmedBrightness = 0.7;

RgbBytes bytesOf(const QColor& c) {
    return {static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
            static_cast<uint8_t>(c.blue())};
}

QColor colorOf(RgbBytes c, int alpha) {
    return QColor(c.red, c.green, c.blue, alpha);
}

}  // namespace

QString nameOfReadingTheme(ReadingTheme theme) {
    switch (theme) {
        case ReadingTheme::Dark:
            return QStringLiteral("Dark");
        case ReadingTheme::System:
            return QStringLiteral("System");
        // Light shares the return below, which also serves a value outside the enum.
        case ReadingTheme::Light:
            break;
    }
    return QStringLiteral("Light");
}

ReadingTheme readingThemeNamed(const QString& name) {
    // The match is case-sensitive: "dark" gives Light.
    if (name == QLatin1String("Dark")) return ReadingTheme::Dark;
    if (name == QLatin1String("System")) return ReadingTheme::System;
    return ReadingTheme::Light;
}

bool desktopPrefersDark(const QPalette& desktop) {
    return isDarkPalette(desktop);
}

ReadingColors resolveReadingColors(ReadingTheme theme, bool dimPictures, const QPalette& desktop) {
    const bool dark = theme == ReadingTheme::Dark ||
                      (theme == ReadingTheme::System && desktopPrefersDark(desktop));
    // Dropping the dimming in the light makes all light results compare equal, whatever the
    // setting.
    return {dark, dark && dimPictures};
}

QColor darkReadingColor(const QColor& color) {
    return colorOf(darkColor(bytesOf(color)), color.alpha());
}

QColor darkBackgroundColor(const QColor& color) {
    return colorOf(darkBackground(bytesOf(color)), color.alpha());
}

QColor readableOn(const QColor& text, const QColor& background) {
    return colorOf(readableOn(bytesOf(text), bytesOf(background)), text.alpha());
}

QImage dimmedPicture(const QImage& picture) {
    QImage dimmed = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&dimmed);
    // Black goes only where the picture has pixels; transparent parts stay transparent.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    // The alpha is 255 * 0.3 cut down to 76, which takes white to 179.
    p.fillRect(dimmed.rect(), QColor(0, 0, 0, static_cast<int>(255 * (1 - kDimmedBrightness))));
    return dimmed;
}

}  // namespace qb
