// The main window's menus, toolbars, status bar and page pop-up menu: one QAction per
// command, with its caption, shortcut and hint; the status bar has its own buttons.
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "desktop/theme_menu.h"
#include "display/image_view.h"
#include "display/page_view.h"
#include "document/reader_document.h"
#include "drawing/viewer/block_viewer.h"
#include "overview/mindscape.h"
#include "reader/command_icons.h"
#include "reader/ctrl_wheel_zoom.h"
#include "reader/main_reader_form.h"
#include "reader/mouse_history_buttons.h"

namespace qb {
namespace {

// Adds the actions in order; a null entry is a separator.
void addInOrder(QWidget* menu, std::initializer_list<QAction*> actions) {
    // The order of the list is the order on screen, and a pointer that is still null becomes a
    // separator instead of an error. An action must therefore exist before a menu that names it is
    // filled.
    for (QAction* action : actions) {
        if (action) {
            // Adding an action to a widget does not hand over ownership, so one command can sit in
            // several menus and toolbars and keep a single enabled, checked and visible state.
            menu->addAction(action);
        } else {
            // Each null entry gets a fresh separator with the menu as its parent, so it is deleted
            // together with the menu.
            auto* separator = new QAction(menu);
            separator->setSeparator(true);
            menu->addAction(separator);
        }
    }
}

// The picture a status button shows, kept on the button to draw it again in a new ink.
constexpr const char* kCommandIconProperty = "commandIcon";

}  // namespace

// Wraps a member function of the window in a lambda and passes it to the overload below, which
// does the real work.
QAction* TMainReaderForm::addCommand(const QString& text, const QKeySequence& shortcut,
                                     void (TMainReaderForm::*handler)()) {
    return addCommand(text, shortcut, [this, handler] { (this->*handler)(); });
}

// The window is the parent of the action and the context of the connection, so the handler cannot
// run once the window is gone.
QAction* TMainReaderForm::addCommand(const QString& text, const QKeySequence& shortcut,
                                     std::function<void()> handler) {
    auto* a = new QAction(text, this);
    a->setShortcut(shortcut);
    // The ampersand marks the menu's access key and would show up as plain text in a hint: "&Open
    // an Existing File..." gives the hint "Open an Existing File...".
    a->setToolTip(QString(text).remove('&'));
    connect(a, &QAction::triggered, this, handler);
    // Registers the action with the window itself, so its shortcut works even when no visible menu
    // or toolbar holds it.
    addAction(a);
    return a;
}

// Runs after createCentralArea, because it connects to the page and the picture, drawing and
// overview views, and before createMenus, createToolbars and createStatusBar, which read the
// pointers stored here.
void TMainReaderForm::createActions() {
    ReaderActions& a = actions_;
    ReaderDocument* doc = document_;
    a.actOpen = addCommand("&Open an Existing File...", QKeySequence("Ctrl+O"),
                           &TMainReaderForm::OpenBookClick);
    // Goes through close() and so through closeEvent, which can refuse while the lexicon is being
    // built and otherwise saves the reading position and the settings.
    a.actExit =
        addCommand("Close and Exit the Reader", QKeySequence("Ctrl+Q"), [this] { close(); });
    a.actCopy = addCommand("&Copy Selected Text to Clipboard", QKeySequence("Ctrl+C"),
                           [this] { rv()->copySelection(); });
    a.actSelectAll = addCommand("&Select All Text", QKeySequence("Ctrl+A"), [this] {
        if (rv()->allowSelection()) rv()->selectAll();
    });
    a.actShowMainToolbar =
        addCommand("Show &Main Toolbar", {}, &TMainReaderForm::toggleMainToolbar);
    a.actShowMainToolbar->setCheckable(true);
    a.actToggleNavigator = addCommand("Show or Hide the Navigator", QKeySequence(Qt::Key_F2),
                                      &TMainReaderForm::MMButton18Click);
    a.actToggleNavigator->setCheckable(true);
    a.MMButton14 =
        addCommand("Full Screen", QKeySequence(Qt::Key_F11), &TMainReaderForm::MMButton14Click);
    // setShortcuts replaces the key given to addCommand, so F11 has to be repeated here. It comes
    // first because Qt shows the first key of the list in menus.
    a.MMButton14->setShortcuts({QKeySequence(Qt::Key_F11), QKeySequence(Qt::Key_F12)});
    a.MMButton15 = addCommand("Back to Normal Window", QKeySequence(Qt::Key_F11),
                              &TMainReaderForm::MMButton15Click);
    // F11 and F12 belong to this action as well as to MMButton14. Qt treats a key held by two
    // enabled actions as ambiguous and triggers neither, so these keys work only while just one of
    // the pair is enabled. Escape belongs to this one alone.
    a.MMButton15->setShortcuts(
        {QKeySequence(Qt::Key_F11), QKeySequence(Qt::Key_F12), QKeySequence(Qt::Key_Escape)});
    offerFullScreen(true);
    a.actZoomIn = addCommand("Increase Font Size", QKeySequence(Qt::Key_F9),
                             [doc] { doc->ZoomIncreaseClick(); });
    a.actZoomOut = addCommand("Decrease Font Size", QKeySequence(Qt::Key_F8),
                              [doc] { doc->ZoomDecreaseClick(); });
    a.actZoomNormal = addCommand("Set Font Size to Normal", QKeySequence(Qt::Key_F7),
                                 [doc] { doc->ZoomNormalClick(); });
    // The desktop's usual zoom keys as well; Ctrl+= is Ctrl+Plus without Shift.
    a.actZoomIn->setShortcuts(
        {QKeySequence(Qt::Key_F9), QKeySequence(QKeySequence::ZoomIn), QKeySequence("Ctrl+=")});
    // The list replaces the earlier key, so F8 is named again next to the platform's own zoom key.
    a.actZoomOut->setShortcuts({QKeySequence(Qt::Key_F8), QKeySequence(QKeySequence::ZoomOut)});
    a.actZoomNormal->setShortcuts({QKeySequence(Qt::Key_F7), QKeySequence("Ctrl+0")});
    // QAction flips its check mark before it emits triggered, so isChecked() already gives the new
    // state and can be passed straight to fitToWindow.
    a.actFitToWindow = addCommand("&Fit to Window", QKeySequence("Ctrl+F7"),
                                  [this] { fitToWindow(actions_.actFitToWindow->isChecked()); });
    a.actFitToWindow->setCheckable(true);
    // A step above zero zooms in, any other step zooms out. Going through trigger() keeps the
    // wheel on the same path as the key and the menu item, and a disabled action stays without
    // effect.
    connect(rv(), &TkaruRichView::zoomStepRequested, this, [this](int direction) {
        (direction > 0 ? actions_.actZoomIn : actions_.actZoomOut)->trigger();
    });
    // The cast gives the braced list one element type. The drawing and picture views are watched
    // at their viewports, since a scroll area's wheel events arrive there first.
    for (QWidget* view :
         {static_cast<QWidget*>(overview_), blockViewer_->viewport(), ivDoodle_->viewport()})
        routeCtrlWheelToZoom(view, a.actZoomIn, a.actZoomOut);

    a.TBItem11 =
        addCommand("Next Note", QKeySequence("Ctrl+PgDown"), &TMainReaderForm::TBItem11Click);
    a.TBItem12 =
        addCommand("Previous Note", QKeySequence("Ctrl+PgUp"), &TMainReaderForm::TBItem12Click);
    // With Ctrl, Home and End move between notes; the plain keys below move within the page.
    a.TBItem9 = addCommand("First Note", QKeySequence("Ctrl+Home"), &TMainReaderForm::TBItem9Click);
    a.TBItem10 = addCommand("Last Note", QKeySequence("Ctrl+End"), &TMainReaderForm::TBItem10Click);
    a.TBItem7 =
        addCommand("Go to Top of Page", QKeySequence(Qt::Key_Home), &TMainReaderForm::TBItem7Click);
    a.TBItem8 = addCommand("Go to Bottom of Page", QKeySequence(Qt::Key_End),
                           &TMainReaderForm::TBItem8Click);
    a.TBItem46 =
        addCommand("Page Up", QKeySequence(Qt::Key_PageUp), &TMainReaderForm::TBItem46Click);
    a.TBItem47 =
        addCommand("Page Down", QKeySequence(Qt::Key_PageDown), &TMainReaderForm::TBItem47Click);
    a.actHistoryBack =
        addCommand("Back", QKeySequence("Alt+Left"), [doc] { doc->actHistoryBackExecute(); });
    // Replaces the hint addCommand took from the caption; menus keep the short word "Back".
    a.actHistoryBack->setToolTip("Back to Previous Item in History");
    a.actHistoryForward = addCommand("Forward", QKeySequence("Alt+Right"),
                                     [doc] { doc->actHistoryForwardExecute(); });
    a.actHistoryForward->setToolTip("Forward to Next Item in History");
    routeMouseHistoryButtons(this, a.actHistoryBack, a.actHistoryForward);
    a.actOpen->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    a.actToggleNavigator->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    a.MMButton14->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    a.MMButton15->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton));
    // Sets the starting state of both history commands. Later changes come through the
    // historyChanged connection made in createDocument.
    actHistoryBackUpdate();
    actHistoryForwardUpdate();
    createBookmarkAndFindActions();
    createPrintActions();
}

void TMainReaderForm::createMenus() {
    const ReaderActions& a = actions_;
    // Kept in a member because createDesktopCommands later inserts an entry by its position in
    // this menu; a change at the top of the list moves that entry too.
    fileMenu_ = menuBar()->addMenu("&File");
    addInOrder(fileMenu_,
               {a.actOpen, nullptr, a.MMButton13, a.actPrintPreview, a.TBItem81, nullptr,
                a.actPrintChapter, a.actPreviewChapter, a.actExportChapter, nullptr, a.actExit});
    addInOrder(menuBar()->addMenu("&Edit"),
               {a.actCopy, a.actSelectAll, nullptr, a.actSearchBook, a.actSearchOnPage,
                a.actFindNextOnPage, a.actFindPreviousOnPage, nullptr, a.MMButton4, a.MMButton5,
                a.MMButton6});
    QMenu* view = menuBar()->addMenu("&View");
    // The closing null draws the line that sets the theme submenu, added next, apart from the
    // commands above it.
    addInOrder(view, {a.actShowMainToolbar, a.actToggleNavigator, a.MMButton14, a.MMButton15,
                      nullptr, a.actZoomIn, a.actZoomOut, a.actZoomNormal, a.actFitToWindow,
                      nullptr, a.MMButton1, nullptr});
    // The toolbar's theme button opens this same menu, so createMenus has to run before
    // createToolbars.
    themeMenu_ = view->addMenu("&Change Color Theme...");
    readingItems_ = fillThemeMenu(
        themeMenu_, this, [this](const QColor& c) { chooseThemeColor(c); },
        [this](ReadingTheme theme, bool dim) { chooseReadingTheme(theme, dim); });
    goToMenu_ = menuBar()->addMenu("&Go To");
    addInOrder(goToMenu_,
               {a.TBItem11, a.TBItem12, a.TBItem9, a.TBItem10, nullptr, a.TBItem7, a.TBItem8,
                a.TBItem46, a.TBItem47, nullptr, a.actHistoryBack, a.actHistoryForward});
}

void TMainReaderForm::createToolbars() {
    mainToolbar_ = addToolBar("Main Toolbar");
    mainToolbar_->setObjectName("MainToolbar");
    mainToolbar_->setMovable(false);
    const ReaderActions& a = actions_;
    addInOrder(mainToolbar_, {a.actOpen, nullptr, a.actHistoryBack, a.actHistoryForward, nullptr,
                              a.actToggleNavigator, a.MMButton14, a.MMButton15});
    // Toolbar items appear in the order they are added, so these buttons come after the window
    // commands and before the theme button.
    addBookmarkAndFindButtons();
    addPrintButtons();
    applyPrintSwitch();
    auto* theme = new QToolButton(mainToolbar_);
    theme->setObjectName("ThemeButton");
    theme->setToolTip("Change Theme Color");
    theme->setIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    theme->setMenu(themeMenu_);
    // A press opens the menu at once; the button has no action of its own to run.
    theme->setPopupMode(QToolButton::InstantPopup);
    mainToolbar_->addWidget(theme);

    logoToolbar_ = addToolBar("Logo");
    logoToolbar_->setObjectName("LogoToolbar");
    logoToolbar_->setMovable(false);
    // createDesktopCommands installs an event filter on this label, so it must exist by then.
    logo_ = new QLabel(logoToolbar_);
    logo_->setObjectName("LogoPicture");
    logoToolbar_->addWidget(logo_);
    // The toolbar starts out hidden and takes no room until something shows it.
    logoToolbar_->setVisible(false);
}

void TMainReaderForm::createStatusBar() {
    using Slot = QToolButton* StatusButtons::*;
    // One row per button. The slot is a pointer to a member of StatusButtons, which lets a single
    // loop create every button and still store each one in its own named field.
    struct Button {
        Slot slot;
        const char* name;
        const char* caption;
        QAction* command;
        CommandIcon icon;
    };
    const ReaderActions& a = actions_;
    const Button buttons[] = {
        {&StatusButtons::MMButton9, "MMButton9", "First Note", a.TBItem9, CommandIcon::FirstNote},
        {&StatusButtons::MMButton12, "MMButton12", "Previous Note", a.TBItem12,
         CommandIcon::PreviousNote},
        {&StatusButtons::MMButton11, "MMButton11", "Next Note", a.TBItem11, CommandIcon::NextNote},
        {&StatusButtons::MMButton10, "MMButton10", "Last Note", a.TBItem10, CommandIcon::LastNote},
        {&StatusButtons::MMButtonTop, "MMButtonTop", "Top Of Page", a.TBItem7,
         CommandIcon::TopOfPage},
        {&StatusButtons::MMButtonBottom, "MMButtonBottom", "Bottom Of Page", a.TBItem8,
         CommandIcon::BottomOfPage},
        {&StatusButtons::MMButtonPageUp, "MMButtonPageUp", "Page Up", a.TBItem46,
         CommandIcon::PageUp},
        {&StatusButtons::MMButtonPageDown, "MMButtonPageDown", "Page Down", a.TBItem47,
         CommandIcon::PageDown},
        {&StatusButtons::MMButtonZoomOut, "MMButtonZoomOut", "Decrease Font Size", a.actZoomOut,
         CommandIcon::ZoomOut},
        {&StatusButtons::MMButtonZoomNormal, "MMButtonZoomNormal", "Set Font Size to Normal",
         a.actZoomNormal, CommandIcon::ZoomNormal},
        {&StatusButtons::MMButtonZoomIn, "MMButtonZoomIn", "Increase Font Size", a.actZoomIn,
         CommandIcon::ZoomIn},
    };
    auto* strip = new QWidget(statusBar());
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (const Button& b : buttons) {
        auto* button = new QToolButton(strip);
        button->setObjectName(b.name);
        button->setToolTip(b.caption);
        // Stores the picture's number rather than the drawn icon, so inkCommandIcons can draw it
        // again in another colour.
        button->setProperty(kCommandIconProperty, static_cast<int>(b.icon));
        button->setAutoRaise(true);
        // The keyboard reaches each command through its shortcut and the menus; the tab
        // goes from the navigator to the page and back.
        button->setFocusPolicy(Qt::NoFocus);
        button->setProperty(kStatusCommandProperty, QVariant::fromValue<QObject*>(b.command));
        // The buttons keep their own enabled state: the page counter decides it.
        connect(button, &QToolButton::clicked, b.command, &QAction::trigger);
        layout->addWidget(button);
        // UpdatePageStatus enables and disables the note buttons through these fields, so they
        // must be filled before it first runs with a book open.
        buttons_.*b.slot = button;
    }
    statusBar()->addWidget(strip);
    // Has to follow the loop, because it finds the buttons by searching the status bar's children.
    // It also gives the history actions their icons.
    inkCommandIcons(palette().color(QPalette::WindowText));
    // This text stands until UpdatePageStatus finds both a focused note and an open book.
    pagePanel_ = new QLabel("1 of 1", statusBar());
    pagePanel_->setObjectName("RzPanel1");
    pagePanel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusBar()->addPermanentWidget(pagePanel_);
    zoomPanel_ = new QLabel(statusBar());
    zoomPanel_->setObjectName("ZoomPanel");
    zoomPanel_->setToolTip("Zoom");
    statusBar()->addPermanentWidget(zoomPanel_);
    // These connections come after zoomPanel_ is created, because showZoom writes to that label. A
    // fitted view changes its scale with the window's size, without any zoom command, so the views
    // have to report it themselves.
    connect(overview_, &TMindscape::scaleChanged, this, &TMainReaderForm::showZoom);
    connect(blockViewer_, &drawing::TBlockViewer::shownScaleChanged, this,
            &TMainReaderForm::showZoom);
    connect(ivDoodle_, &TImgView32::shownScaleChanged, this, &TMainReaderForm::showZoom);
    showZoom();
}

void TMainReaderForm::inkCommandIcons(const QColor& ink) {
    for (QToolButton* button : statusBar()->findChildren<QToolButton*>()) {
        const QVariant kind = button->property(kCommandIconProperty);
        // A button without the property returns an invalid QVariant and keeps its icon. Testing
        // for validity instead of for zero also lets an icon whose number is 0 through.
        if (kind.isValid())
            button->setIcon(commandIcon(static_cast<CommandIcon>(kind.toInt()), ink));
    }
    // The icon is set on the action, so the toolbar and the menus that show the action change with
    // it.
    actions_.actHistoryBack->setIcon(commandIcon(CommandIcon::Back, ink));
    actions_.actHistoryForward->setIcon(commandIcon(CommandIcon::Forward, ink));
}

// Called after createMenus and createToolbars, because createDesktopCommands below needs the File
// menu and the logo label they create.
void TMainReaderForm::createPagePopupMenu() {
    auto* popup = new QMenu(this);
    popup->setObjectName("TBPopupMenu1");
    const ReaderActions& a = actions_;
    actions_.popCopy = popup->addAction("Copy selected text to clipboard");
    // The reference a refers to actions_ itself, so it already sees the pointer assigned on the
    // line before.
    connect(a.popCopy, &QAction::triggered, rv(), &TkaruRichView::copySelection);
    // The nulls at both ends separate this group from the copy item above and from the file
    // commands added below.
    addInOrder(popup,
               {nullptr, a.actHistoryBack, a.actHistoryForward, nullptr, a.TBItem7, a.TBItem8,
                nullptr, a.TBItem9, a.TBItem10, nullptr, a.TBItem12, a.TBItem11, nullptr});
    QAction* open = popup->addAction("Open a file...");
    connect(open, &QAction::triggered, this, &TMainReaderForm::OpenBookClick);
    // Called at this point so that its "Save as an EXE..." item lands between "Open a file..." and
    // the exit command.
    createDesktopCommands(popup);
    popup->addAction(a.actExit);
    rv()->setPopupMenu(popup);
}

}  // namespace qb
