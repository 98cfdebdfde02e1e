/*
 * Builds the colour theme menu and routes what is picked to two callbacks, one for the theme
 * colour and one for the reading theme with picture dimming. The colour grid is an ordinary widget
 * wrapped in a widget action, so its cells close the menu themselves. The reading items are
 * checkable actions, and their check marks are the only record of the choice kept here. The caller
 * gets pointers to them and can set the marks later through show.
 */
#include "desktop/theme_menu.h"

#include <QActionGroup>
#include <QApplication>
#include <QColorDialog>
#include <QGridLayout>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

#include "controls/color_scheme.h"
#include "controls/desktop_palette.h"

namespace qb {

const std::array<uint32_t, 36> kThemePaletteRgb{
    0xD6E6F5, 0xF8F8F8, 0xD0C5C1, 0xC0D1C0, 0xFFFF80, 0x80FF80,  //
    0xB3FFFF, 0xFFC1FF, 0xFFCECE, 0x95A3FF, 0xFFA579, 0xC8D0E0,  //
    0xFFF9D7, 0xFFEBD7, 0xEAFBD2, 0xAFE098, 0xDEE2CD, 0xF1EABE,  //
    0xEDF0BF, 0xFBEBC6, 0xEA8A6A, 0xFFEAEA, 0xD8EDF1, 0xB7DEE6,  //
    0xD9E3E6, 0xC8EFF7, 0xDFFBFF, 0xB3EAFF, 0x7DCEFF, 0xB7D3F7,  //
    0xE1D9F4, 0xE7C2EF, 0xF1DDF4, 0xE1D8FE, 0xCEFFD9, 0xEEFFCE,
};

namespace {

QWidget* makePalette(QMenu* menu, const std::function<void(QColor)>& choose) {
    auto* grid = new QWidget(menu);
    grid->setObjectName("ThemeColorPalette");
    auto* layout = new QGridLayout(grid);
    layout->setSpacing(2);
    layout->setContentsMargins(4, 4, 4, 4);
    for (int i = 0; i < static_cast<int>(kThemePaletteRgb.size()); ++i) {
        // fromRgb ignores the alpha byte, which the table leaves at zero, and gives an opaque
        // colour.
        const QColor color = QColor::fromRgb(kThemePaletteRgb[i]);
        auto* cell = new QToolButton(grid);
        cell->setFixedSize(18, 18);
        cell->setAutoRaise(true);
        cell->setStyleSheet(QString("background:%1;border:1px solid #808080;").arg(color.name()));
        // Captured by value, since color and the choose reference end with this call while the
        // cells live on with the menu. Closing first means choose runs with the popup already
        // gone.
        QObject::connect(cell, &QToolButton::clicked, menu, [menu, choose, color] {
            menu->close();
            choose(color);
        });
        // The table's order is the order on screen: entry 13 lands in row 2, column 1, counted
        // from zero.
        layout->addWidget(cell, i / 6, i % 6);
    }
    return grid;
}

ReadingThemeItems addReadingItems(QMenu* menu,
                                  const std::function<void(ReadingTheme, bool)>& choose) {
    ReadingThemeItems items;
    // An action group is exclusive by default, so checking one of the three unchecks the others.
    // Dim Pictures stays outside it and toggles on its own.
    auto* group = new QActionGroup(menu);
    auto add = [&](const char* caption) {
        QAction* item = menu->addAction(caption);
        item->setCheckable(true);
        group->addAction(item);
        return item;
    };
    items.light = add("Light");
    items.dark = add("Dark");
    items.system = add("System");
    items.dimPictures = menu->addAction("Dim Pictures");
    items.dimPictures->setCheckable(true);
    items.light->setChecked(true);
    // Any of the four items runs this, after its check mark has changed, so the new state can be
    // read back from the items: picking Dark while dimming is on calls choose with Dark and true.
    auto chosen = [items, choose] {
        const ReadingTheme theme = items.dark->isChecked()     ? ReadingTheme::Dark
                                   : items.system->isChecked() ? ReadingTheme::System
                                                               : ReadingTheme::Light;
        choose(theme, items.dimPictures->isChecked());
    };
    for (QAction* item : {items.light, items.dark, items.system, items.dimPictures})
        QObject::connect(item, &QAction::triggered, menu, chosen);
    return items;
}

}  // namespace

// setChecked emits toggled but not triggered, the signal the handler is connected to, so updating
// the marks does not report a choice.
void ReadingThemeItems::show(ReadingTheme theme, bool dim) const {
    light->setChecked(theme == ReadingTheme::Light);
    dark->setChecked(theme == ReadingTheme::Dark);
    system->setChecked(theme == ReadingTheme::System);
    dimPictures->setChecked(dim);
}

ReadingThemeItems fillThemeMenu(QMenu* menu, QWidget* dialogParent,
                                std::function<void(QColor)> choose,
                                std::function<void(ReadingTheme, bool dim)> chooseReading) {
    menu->addAction("Karu Default", [choose] { choose(colorFromTColor(kKaruDefaultThemeColor)); });
    // The desktop palette is read when the item is picked, not when the menu is filled, so a
    // colour change in between is followed.
    menu->addAction("Windows Style",
                    [choose] { choose(desktopPalette().color(QPalette::Button)); });
    menu->addSeparator();
    auto* palette = new QWidgetAction(menu);
    // The action takes ownership of the grid.
    palette->setDefaultWidget(makePalette(menu, choose));
    menu->addAction(palette);
    menu->addSeparator();
    menu->addAction("Other Color...", [dialogParent, choose] {
        const QColor chosen = QColorDialog::getColor(themeColor(), dialogParent);
        // A cancelled dialog answers with an invalid colour.
        if (chosen.isValid()) choose(chosen);
    });
    menu->addSeparator();
    const ReadingThemeItems reading = addReadingItems(menu, chooseReading);
    menu->addSeparator();
    menu->addAction("Cancel", [] {});
    return reading;
}

}  // namespace qb
