// Window state kept between runs, the colour theme and the view switches.
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>

#include "controls/color_scheme.h"
#include "controls/desktop_palette.h"
#include "controls/reader_style.h"
#include "controls/window_palette.h"
#include "desktop/reader_settings.h"
#include "display/image_view.h"
#include "display/page_view.h"
#include "document/reader_document.h"
#include "drawing/painter/drawing_colors.h"
#include "drawing/viewer/block_viewer.h"
#include "overview/mindscape.h"
#include "platform/user_folders.h"
#include "reader/bookmarks_view.h"
#include "reader/find_in_page_form.h"
#include "reader/main_reader_form.h"
#include "reader/navigator_view.h"
#include "reader/search_panel.h"
#include "reader/window_bounds.h"

namespace qb {
namespace {

// The primary screen first.
QList<QRect> availableScreenAreas() {
    // Screens are compared by pointer so that the primary one is not listed twice. Without any
    // screen the list is empty.
    QList<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen()) areas << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen()) areas << screen->availableGeometry();
    return areas;
}

}  // namespace

// Runs after the navigator, the search panel and the reading views exist, as it writes to them
// directly. Most settings are optional, and a missing one leaves the member at the value it had.
// The colours are gathered first and applied once at the end, so the window is not recoloured for
// each setting.
void TMainReaderForm::LoadSettings() {
    const ReaderSettings s =
        readReaderSettings(settingsFilePath(GetAppDataFolder(kReaderDataFolder, false)));
    // A saved width below 100 is raised, so 40 becomes 100 and the navigator cannot come back too
    // narrow to grab. Whether a width was saved at all is remembered separately.
    if (s.LastVstPositionW2) navigatorWidth_ = std::max(100, *s.LastVstPositionW2);
    navigatorWidthChosen_ = s.LastVstPositionW2.has_value();
    if (s.VstShrunken) navigatorHiddenByUser_ = *s.VstShrunken;
    if (s.VstShrunken || s.LastVstPositionW2) showNavigator(!navigatorHiddenByUser_);
    // A maximized window still gets its saved bounds first: they are what it returns
    // to when the user un-maximizes it.
    std::optional<QRect> saved;
    // The current geometry fills in what was not saved: with only a width of 900 stored, the
    // position and the height stay as they are. Moving the top or left edge keeps the size, and
    // setting the width or height keeps that corner. With nothing stored, startBounds gets no
    // rectangle at all.
    if (s.Top || s.Left || s.Width || s.Height) {
        saved = geometry();
        if (s.Top) saved->moveTop(*s.Top);
        if (s.Left) saved->moveLeft(*s.Left);
        if (s.Width) saved->setWidth(*s.Width);
        if (s.Height) saved->setHeight(*s.Height);
    }
    setGeometry(startBounds(saved, availableScreenAreas()));
    if (s.Maximized.value_or(false)) setWindowState(windowState() | Qt::WindowMaximized);
    if (s.FilterIndex) openDialogFilterIndex_ = *s.FilterIndex;
    if (s.OpenFilename) FileName = *s.OpenFilename;
    if (s.ThemeColor) setThemeColor(colorFromTColor(*s.ThemeColor));
    if (s.ReadingTheme) readingTheme_ = readingThemeNamed(*s.ReadingTheme);
    if (s.DimPictures) dimPictures_ = *s.DimPictures;
    // Unlike the optional settings above, these three are always assigned: a missing value means
    // off for the first two and on for the dark window.
    findInPageWindow = s.FindInPageWindow.value_or(false);
    fullScreenKeepsBars = s.FullScreenKeepsBars.value_or(false);
    setWholeWindowDark(s.DarkWindow.value_or(true));
    if (s.ShowInstantResults)
        searchPanel()->cbShowInstantResults()->setChecked(*s.ShowInstantResults);
    // Negative sizes become 0. For the cache, useWordIndexCacheSettings takes 0 as no cache; it
    // also casts the second size to an unsigned number, where a value of -1 would turn into a huge
    // limit.
    if (s.WordIndexCacheMB) wordIndexCacheMB_ = std::max(0, *s.WordIndexCacheMB);
    if (s.WordIndexOnOpenMB) wordIndexOnOpenMB_ = std::max(0, *s.WordIndexOnOpenMB);
    readingItems_.show(readingTheme_, dimPictures_);
    applyReadingColors();
}

void TMainReaderForm::SaveSettings() {
    ReaderStateToSave state;
    state.maximized = isMaximized();
    // The normal geometry is the one the window returns to, so a maximized window does not save
    // the whole screen as its size.
    state.bounds = normalGeometry();
    state.filterIndex = openDialogFilterIndex_;
    state.openFilename = FileName;
    state.vstShrunken = navigatorHiddenByUser_;
    // A collapsed navigator has a splitter size of 0. The remembered width is saved instead, so
    // that it can open at a usable width in the next run.
    state.vstWidth = navigatorCollapsed() ? navigatorWidth_ : splitter_->sizes().value(0);
    state.themeColor = tcolorFromColor(themeColor());
    state.readingTheme = nameOfReadingTheme(readingTheme_);
    state.dimPictures = dimPictures_;
    state.showInstantResults = searchPanel()->cbShowInstantResults()->isChecked();
    saveInDataFolder("Your settings", [&](const QString& folder) {
        return writeReaderSettings(settingsFilePath(folder), state);
    });
}

// One palette for every window, view, dialog and menu: the theme colour's, dark while
// the book is read in the dark (unless the settings keep the window light).
void TMainReaderForm::ApplyThemeColor() {
    scheme = deriveColorScheme(themeColor(), systemColorScheme());
    applyWindowLook(windowPalette(scheme, themeColor(), wholeWindowDark() && readingColors().dark));
    // The icons take their ink from the application's palette, so this has to come after the new
    // look is applied; before it they would get the old text colour.
    inkCommandIcons(QApplication::palette().color(QPalette::WindowText));
    vst_->doItemsLayout();
    vstBookmarks_->doItemsLayout();
    update();
}

// The reading colours depend on the theme of the page, the dimming and the desktop palette, not on
// this colour, so the page views need no update here.
void TMainReaderForm::chooseThemeColor(const QColor& color) {
    setThemeColor(color);
    ApplyThemeColor();
}

void TMainReaderForm::chooseReadingTheme(ReadingTheme theme, bool dimPictures) {
    readingTheme_ = theme;
    dimPictures_ = dimPictures;
    readingItems_.show(theme, dimPictures);
    applyReadingColors();
}

// Worked out afresh on each call, because the desktop palette can change while the reader runs.
ReadingColors TMainReaderForm::readingColors() const {
    return resolveReadingColors(readingTheme_, dimPictures_, desktopPalette());
}

// The single place that brings all views in line with the reading theme. The window's palette is
// redone too, since it turns dark together with the page. The drawing colours are set globally
// rather than on a view, so the block viewer must be told to repaint.
void TMainReaderForm::applyReadingColors() {
    ApplyThemeColor();
    const ReadingColors colors = readingColors();
    rv_->setReadingColors(colors);
    overview_->setReadingColors(colors);
    drawing::setDrawingColors({colors.dark, colors.dimPictures});
    blockViewer_->viewport()->update();
    ivDoodle_->setDimmed(colors.dimPictures);
    if (document_->book()) showNavigatorColors();
}

void TMainReaderForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Other changes end here, among them palette changes that applying the colours can itself
    // cause; reacting to those could start the work over again.
    if (event->type() != QEvent::ThemeChange) return;
    // Must come before the colours are applied, which would otherwise be resolved from the old
    // desktop palette.
    rereadDesktopPalette();
    applyReadingColors();
}

void TMainReaderForm::MMButton18Click() {
    showNavigator(navigatorCollapsed());
    // Read back after the switch, so the flag holds the new state: a collapsed navigator is shown
    // and the flag becomes false. This flag, not the current width, is what SaveSettings stores.
    navigatorHiddenByUser_ = navigatorCollapsed();
}

// Hiding leaves navigatorWidth_ alone, so that the next showing can return to it. The page gets at
// least 100: a splitter of 800 with a navigator of 250 is split 250 and 550, while one of 300 asks
// for 250 and 100, which the splitter scales to fit.
void TMainReaderForm::showNavigator(bool shown) {
    if (shown) {
        navigatorWidth_ = shownNavigatorWidth(navigatorWidth_, width());
        splitter_->setSizes({navigatorWidth_, std::max(100, splitter_->width() - navigatorWidth_)});
    } else {
        splitter_->setSizes({0, splitter_->width()});
    }
    // The tick follows what the splitter really did, not what was asked for.
    actions_.actToggleNavigator->setChecked(!navigatorCollapsed());
}

void TMainReaderForm::toggleMainToolbar() {
    // Asks whether the toolbar would show within this window. Plain visibility is false for every
    // child of a window not yet on screen, and the toggle would then go the wrong way.
    mainToolbar_->setVisible(!mainToolbar_->isVisibleTo(this));
    actions_.actShowMainToolbar->setChecked(mainToolbar_->isVisibleTo(this));
}

}  // namespace qb
