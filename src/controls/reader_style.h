#pragma once

#include <QPalette>
#include <QProxyStyle>

namespace qb {

// The style every window of the program is drawn with: Fusion, which draws with the
// palette it is given whatever the desktop, and two marks of the keyboard focus that
// Fusion leaves faint: a selection in a view without the focus is drawn in the
// palette's Inactive group (a quieter highlight, see windowPalette), and the tab with
// the focus gets a ring in the focus ring's colours.
class ReaderStyle : public QProxyStyle {
    Q_OBJECT
public:
    ReaderStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

// Shows every window in `palette` (the application palette, once for all views,
// dialogs, menus and tooltips) drawn by ReaderStyle, installed the first time.
void applyWindowLook(const QPalette& palette);

}  // namespace qb
