#pragma once

#include <QPalette>
#include <QProxyStyle>

namespace qb {

// The style every window of the program is drawn with: Fusion, which draws with the
// palette it is given whatever the desktop, and a mark of the keyboard focus Fusion
// leaves faint: the tab with the focus gets a ring in the focus ring's colours. (A view
// without the focus draws its selection in the palette's Inactive group by itself; see
// windowPalette.)
class ReaderStyle : public QProxyStyle {
    Q_OBJECT
public:
    ReaderStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

// Shows every window in `palette` (the application palette, once for all views,
// dialogs, menus and tooltips) drawn by ReaderStyle, installed the first time.
void applyWindowLook(const QPalette& palette);

}  // namespace qb
