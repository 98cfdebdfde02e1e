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
#include "display/page_view.h"
#include "reader/main_reader_form.h"

namespace qb {

QAction* TMainReaderForm::addCommand(const char* objectName, const QString& text,
                                     const QKeySequence& shortcut,
                                     void (TMainReaderForm::*handler)()) {
    return addCommand(objectName, text, shortcut, [this, handler] { (this->*handler)(); });
}

QAction* TMainReaderForm::addCommand(const char* objectName, const QString& text,
                                     const QKeySequence& shortcut, std::function<void()> handler) {
    auto* a = new QAction(text, this);
    a->setObjectName(objectName);
    a->setShortcut(shortcut);
    a->setToolTip(QString(text).remove('&'));
    connect(a, &QAction::triggered, this, handler);
    addAction(a);
    return a;
}

QAction* TMainReaderForm::action(const char* objectName) const {
    return findChild<QAction*>(objectName);
}

QToolButton* TMainReaderForm::statusButton(const char* objectName) const {
    return findChild<QToolButton*>(objectName);
}

void TMainReaderForm::createActions() {
    addCommand("actOpen", "&Open an Existing File...", QKeySequence("Ctrl+O"),
               &TMainReaderForm::OpenBookClick);
    addCommand("actExit", "Close and Exit the Reader", {}, [this] { close(); });
    addCommand("actCopy", "&Copy Selected Text to Clipboard", QKeySequence("Ctrl+C"),
               [this] { rv()->copySelection(); });
    addCommand("actSelectAll", "&Select All Text", QKeySequence("Ctrl+A"), [this] {
        if (rv()->allowSelection()) rv()->selectAll();
    });
    QAction* toolbar = addCommand("actShowMainToolbar", "Show &Main Toolbar", {},
                                  &TMainReaderForm::toggleMainToolbar);
    toolbar->setCheckable(true);
    QAction* navigator = addCommand("actToggleNavigator", "Show or Hide the Navigator",
                                    QKeySequence(Qt::Key_F2), &TMainReaderForm::MMButton18Click);
    navigator->setCheckable(true);
    addCommand("actZoomIn", "Increase Font Size", QKeySequence(Qt::Key_F9),
               &TMainReaderForm::ZoomIncreaseClick);
    addCommand("actZoomOut", "Decrease Font Size", QKeySequence(Qt::Key_F8),
               &TMainReaderForm::ZoomDecreaseClick);
    addCommand("actZoomNormal", "Set Font Size to Normal", QKeySequence(Qt::Key_F7),
               &TMainReaderForm::ZoomNormalClick);

    addCommand("TBItem11", "Next Note", QKeySequence("Ctrl+PgDown"),
               &TMainReaderForm::TBItem11Click);
    addCommand("TBItem12", "Previous Note", QKeySequence("Ctrl+PgUp"),
               &TMainReaderForm::TBItem12Click);
    addCommand("TBItem9", "First Note", QKeySequence("Ctrl+Home"), &TMainReaderForm::TBItem9Click);
    addCommand("TBItem10", "Last Note", QKeySequence("Ctrl+End"), &TMainReaderForm::TBItem10Click);
    addCommand("TBItem7", "Go to Top of Page", QKeySequence(Qt::Key_Home),
               &TMainReaderForm::TBItem7Click);
    addCommand("TBItem8", "Go to Bottom of Page", QKeySequence(Qt::Key_End),
               &TMainReaderForm::TBItem8Click);
    addCommand("TBItem46", "Page Up", QKeySequence(Qt::Key_PageUp),
               &TMainReaderForm::TBItem46Click);
    addCommand("TBItem47", "Page Down", QKeySequence(Qt::Key_PageDown),
               &TMainReaderForm::TBItem47Click);
    QAction* back = addCommand("actHistoryBack", "Back", QKeySequence("Alt+Left"),
                               &TMainReaderForm::actHistoryBackExecute);
    back->setToolTip("Back to Previous Item in History");
    back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    QAction* forward = addCommand("actHistoryForward", "Forward", QKeySequence("Alt+Right"),
                                  &TMainReaderForm::actHistoryForwardExecute);
    forward->setToolTip("Forward to Next Item in History");
    forward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    action("actOpen")->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    navigator->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));

    // The actions' update events: run when the application is idle.
    auto* idle = new QTimer(this);
    idle->setInterval(100);
    connect(idle, &QTimer::timeout, this, [this] {
        actHistoryBackUpdate();
        actHistoryForwardUpdate();
    });
    idle->start();
}

void TMainReaderForm::createMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    file->addAction(action("actOpen"));
    file->addSeparator();
    file->addAction(action("actExit"));
    QMenu* edit = menuBar()->addMenu("&Edit");
    edit->addAction(action("actCopy"));
    edit->addAction(action("actSelectAll"));
    QMenu* view = menuBar()->addMenu("&View");
    view->addAction(action("actShowMainToolbar"));
    view->addAction(action("actToggleNavigator"));
    view->addSeparator();
    view->addAction(action("actZoomIn"));
    view->addAction(action("actZoomOut"));
    view->addAction(action("actZoomNormal"));
    view->addSeparator();
    themeMenu_ = view->addMenu("&Change Color Theme...");
    fillThemeMenu(themeMenu_, this, [this](const QColor& c) { chooseThemeColor(c); });
    QMenu* go = menuBar()->addMenu("&Go To");
    for (const char* name :
         {"TBItem11", "TBItem12", "TBItem9", "TBItem10", "", "TBItem7", "TBItem8", "TBItem46",
          "TBItem47", "", "actHistoryBack", "actHistoryForward"}) {
        if (*name)
            go->addAction(action(name));
        else
            go->addSeparator();
    }
}

void TMainReaderForm::createToolbars() {
    mainToolbar_ = addToolBar("Main Toolbar");
    mainToolbar_->setObjectName("MainToolbar");
    mainToolbar_->setMovable(false);
    mainToolbar_->addAction(action("actOpen"));
    mainToolbar_->addSeparator();
    mainToolbar_->addAction(action("actHistoryBack"));
    mainToolbar_->addAction(action("actHistoryForward"));
    mainToolbar_->addSeparator();
    mainToolbar_->addAction(action("actToggleNavigator"));
    auto* theme = new QToolButton(mainToolbar_);
    theme->setObjectName("ThemeButton");
    theme->setToolTip("Change Theme Color");
    theme->setIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    theme->setMenu(themeMenu_);
    theme->setPopupMode(QToolButton::InstantPopup);
    mainToolbar_->addWidget(theme);

    logoToolbar_ = addToolBar("Logo");
    logoToolbar_->setObjectName("LogoToolbar");
    logoToolbar_->setMovable(false);
    logo_ = new QLabel(logoToolbar_);
    logo_->setObjectName("LogoPicture");
    logoToolbar_->addWidget(logo_);
    logoToolbar_->setVisible(false);
}

void TMainReaderForm::createStatusBar() {
    struct Button {
        const char* name;
        const char* caption;
        void (TMainReaderForm::*handler)();
        QStyle::StandardPixmap icon;
    };
    const Button buttons[] = {
        {"MMButton9", "First Note", &TMainReaderForm::TBItem9Click, QStyle::SP_MediaSkipBackward},
        {"MMButton12", "Previous Note", &TMainReaderForm::TBItem12Click,
         QStyle::SP_MediaSeekBackward},
        {"MMButton11", "Next Note", &TMainReaderForm::TBItem11Click, QStyle::SP_MediaSeekForward},
        {"MMButton10", "Last Note", &TMainReaderForm::TBItem10Click, QStyle::SP_MediaSkipForward},
        {"MMButtonTop", "Top Of Page", &TMainReaderForm::TBItem7Click, QStyle::SP_ArrowUp},
        {"MMButtonBottom", "Bottom Of Page", &TMainReaderForm::TBItem8Click, QStyle::SP_ArrowDown},
        {"MMButtonPageUp", "Page Up", &TMainReaderForm::TBItem46Click,
         QStyle::SP_TitleBarShadeButton},
        {"MMButtonPageDown", "Page Down", &TMainReaderForm::TBItem47Click,
         QStyle::SP_TitleBarUnshadeButton},
        {"MMButtonZoomOut", "Decrease Font Size", &TMainReaderForm::ZoomDecreaseClick,
         QStyle::SP_ArrowLeft},
        {"MMButtonZoomNormal", "Set Font Size to Normal", &TMainReaderForm::ZoomNormalClick,
         QStyle::SP_DialogResetButton},
        {"MMButtonZoomIn", "Increase Font Size", &TMainReaderForm::ZoomIncreaseClick,
         QStyle::SP_ArrowRight},
    };
    auto* strip = new QWidget(statusBar());
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (const Button& b : buttons) {
        auto* button = new QToolButton(strip);
        button->setObjectName(b.name);
        button->setToolTip(b.caption);
        button->setIcon(style()->standardIcon(b.icon));
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, b.handler);
        layout->addWidget(button);
    }
    statusBar()->addWidget(strip);
    pagePanel_ = new QLabel("1 of 1", statusBar());
    pagePanel_->setObjectName("RzPanel1");
    pagePanel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusBar()->addPermanentWidget(pagePanel_);
}

void TMainReaderForm::createPagePopupMenu() {
    popup_ = new QMenu(this);
    popup_->setObjectName("TBPopupMenu1");
    QAction* copy = popup_->addAction("Copy selected text to clipboard");
    copy->setObjectName("popCopy");
    connect(copy, &QAction::triggered, rv(), &TkaruRichView::copySelection);
    for (const char* name : {"", "actHistoryBack", "actHistoryForward", "", "TBItem7", "TBItem8",
                             "", "TBItem9", "TBItem10", "", "TBItem12", "TBItem11", ""}) {
        if (*name)
            popup_->addAction(action(name));
        else
            popup_->addSeparator();
    }
    QAction* open = popup_->addAction("Open a file...");
    connect(open, &QAction::triggered, this, &TMainReaderForm::OpenBookClick);
    popup_->addAction(action("actExit"));
    rv()->setPopupMenu(popup_);
}

}  // namespace qb
