#include "controls/desktop_palette.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <optional>

namespace qb {
namespace {

std::optional<QPalette>& readPalette() {
    static std::optional<QPalette> palette;
    return palette;
}

}  // namespace

QPalette desktopPalette() {
    if (!readPalette()) readPalette() = QGuiApplication::palette();
    return *readPalette();
}

void rereadDesktopPalette() {
    const bool ownPalette = QCoreApplication::testAttribute(Qt::AA_SetPalette);
    const QPalette shown = QGuiApplication::palette();
    // A palette that sets no role hands every role back to the platform theme.
    QGuiApplication::setPalette(QPalette());
    readPalette() = QGuiApplication::palette();
    if (ownPalette) QGuiApplication::setPalette(shown);
}

}  // namespace qb
