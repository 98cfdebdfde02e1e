#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QString>

namespace qb {

// How the book's own content is coloured: as the book stores it, dark, or dark when the
// desktop prefers dark. The window takes the same choice (windowPalette), unless the
// settings keep it in the theme colour.
enum class ReadingTheme { Light, Dark, System };

// Settings names of the themes ("Light", "Dark", "System"); an unknown name is Light.
QString nameOfReadingTheme(ReadingTheme theme);
ReadingTheme readingThemeNamed(const QString& name);

// The colours the content is painted with right now: the theme resolved against the
// desktop, and whether pictures are dimmed (only ever in the dark).
struct ReadingColors {
    bool dark = false;
    bool dimPictures = false;
    bool operator==(const ReadingColors&) const = default;
};

// True when `desktop`, the desktop's own palette, is dark: its window colour is darker
// than its text.
bool desktopPrefersDark(const QPalette& desktop);
ReadingColors resolveReadingColors(ReadingTheme theme, bool dimPictures, const QPalette& desktop);

// The dark counterparts of a book colour and of text on a dark background (the core's
// mapping at the Qt boundary); alpha is kept.
QColor darkReadingColor(const QColor& color);
QColor readableOn(const QColor& text, const QColor& background);

// What pictures look like when dimmed: the same picture at lower brightness.
QImage dimmedPicture(const QImage& picture);

}  // namespace qb
