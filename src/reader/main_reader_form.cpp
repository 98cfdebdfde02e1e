#include "reader/main_reader_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPrinter>  // the printer the window keeps
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/focus_ring.h"
#include "controls/win_magnet_form.h"
#include "display/auto_scroll.h"
#include "display/page_view.h"
#include "document/reader_document.h"
#include "platform/instance_guard.h"
#include "platform/reader_utilities.h"
#include "reader/bookmarks_view.h"
#include "reader/builtin_icons.h"
#include "reader/command_line.h"
#include "reader/find_bar.h"
#include "reader/message_box.h"
#include "reader/navigator_view.h"
#include "reader/notice_bar.h"
#include "reader/search_panel.h"
#include "reader/start_page.h"
#include "reader/title_filter_box.h"
#include "reader/view_accessibility.h"

namespace qb {
namespace {

// Stands for the private message the window posts itself once it is on screen.
const QEvent::Type kDeferredStartEvent = static_cast<QEvent::Type>(QEvent::User + 0x481);

// The widgets of `area` that Tab stops at, in their present order.
QList<QWidget*> tabStopsWithin(QWidget* area) {
    QList<QWidget*> stops;
    QWidget* w = area;
    do {
        if ((w == area || area->isAncestorOf(w)) && (w->focusPolicy() & Qt::TabFocus)) stops += w;
        w = w->nextInFocusChain();
    } while (w != area);
    return stops;
}

QWidget* makePanel(const char* name, QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    auto* layout = new QGridLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    return panel;
}

// The Contents tab: the title filter above the tree.
QWidget* makeContentsTab(NavigatorView* tree, QWidget* parent) {
    auto* tab = new QWidget(parent);
    tab->setObjectName("ContentsTab");
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(new TitleFilterBox(*tree, tab));
    layout->addWidget(tree, 1);
    return tab;
}

}  // namespace

TMainReaderForm::TMainReaderForm(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent),
      arguments_(arguments),
      saveReports_([](const QString& sentence) { ShowMessageBox(mkError, sentence); }) {
    setObjectName("TMainReaderForm");
    installViewAccessibility();
    QApplication::setApplicationName(GetExeBaseName().toLower());
    setWindowTitle(GetExeBaseName());
    new TWinMagnetForm(this);  // snaps the window to screen edges; owned by the window
    new FocusRing(this);       // marks the widget with the keyboard focus in every theme
    setThemeColor(colorFromTColor(kKaruDefaultThemeColor));

    document_ = new ReaderDocument(prompts_, kBuiltinIconCount, this);
    createCentralArea();
    createDocument();
    createActions();
    createMenus();
    createToolbars();
    createStatusBar();
    createAutoScroll();
    createPagePopupMenu();
    orderTabStops();
    resize(538, 372 + 80);

    LoadSettings();
    openStartBook();
    showStartPage();
    openDialogFolder_ = QFileInfo(FileName).absolutePath();
    UpdatePageStatus();
}

TMainReaderForm::~TMainReaderForm() {
    // The navigator looks at the book's tree; let it go before the book does.
    vst_->navigatorModel()->setTree(nullptr);
    // So does a scan search that still runs.
    searchPanel_->cancelSearch();
}

void TMainReaderForm::createDocument() {
    connect(document_, &ReaderDocument::bookChanged, this, &TMainReaderForm::showBook);
    connect(document_, &ReaderDocument::noteFocused, this, [this](NoteNode* node) {
        vst_->focusNodeQuietly(node);
        UpdatePageStatus();
    });
    connect(document_, &ReaderDocument::notePending, this, &TMainReaderForm::hidePendingNote);
    connect(document_, &ReaderDocument::noteShown, this, &TMainReaderForm::showNote);
    connect(document_, &ReaderDocument::focusReturned, this, &TMainReaderForm::showNoteAgain);
    connect(document_, &ReaderDocument::zoomChanged, this, &TMainReaderForm::zoomPage);
    connect(document_, &ReaderDocument::problemsChanged, this, &TMainReaderForm::showProblems);
    connect(document_, &ReaderDocument::historyChanged, this, [this] {
        actHistoryBackUpdate();
        actHistoryForwardUpdate();
    });
    connect(document_, &ReaderDocument::userDataSaved, this,
            [this](const QString& what, const Result<int64_t>& outcome) {
                saveReports_.report(what, outcome);
            });
}

void TMainReaderForm::createCentralArea() {
    vst_ = new NavigatorView(this);
    connect(vst_, &NavigatorView::focusChanged, document_,
            [this](NoteNode*, NoteNode* current) { document_->focusNote(current); });
    contentsTab_ = makeContentsTab(vst_, this);
    titleFilter_ = contentsTab_->findChild<TitleFilterBox*>();
    navigatorTabs_ = new QTabWidget(this);
    navigatorTabs_->addTab(contentsTab_, "Contents");
    vstBookmarks_ = new BookmarksView(*document_, this);
    vstBookmarks_->bookmarkModel()->setCustomIcon(builtinNavigatorIcons()[kBookmarkIcon]);
    navigatorTabs_->addTab(vstBookmarks_, "Bookmarks");
    navigatorTabs_->setMinimumWidth(100);
    // Every tab stays in sight: a navigator narrower than the tabs shortens their names
    // instead of hiding a tab behind scroll arrows.
    navigatorTabs_->tabBar()->setUsesScrollButtons(false);
    navigatorTabs_->tabBar()->setElideMode(Qt::ElideRight);

    auto* pageArea = new QWidget(this);
    auto* stack = new QGridLayout(pageArea);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->setRowStretch(1, 1);
    noticeBar_ = new NoticeBar(pageArea);
    connect(noticeBar_, &NoticeBar::reopenRequested, this, &TMainReaderForm::reopenBook);
    stack->addWidget(noticeBar_, 0, 0);
    panelRVE_ = makePanel("PanelRVE", pageArea);
    panelNotebook_ = makePanel("PanelNotebook", pageArea);
    panelDrawing_ = makePanel("PanelDrawing", pageArea);
    panelImage_ = makePanel("PanelImage", pageArea);
    for (QWidget* p : {panelRVE_, panelNotebook_, panelDrawing_, panelImage_}) {
        stack->addWidget(p, 1, 0);
        p->setVisible(p == panelRVE_);
    }
    createStartPage(pageArea);
    stack->addWidget(startPage_, 1, 0);
    startPage_->hide();
    rv_ = new TkaruRichView(panelRVE_);
    rv_->setObjectName("rv");
    panelRVE_->layout()->addWidget(rv_);
    connect(rv_, &TkaruRichView::rvJump, this, &TMainReaderForm::rvJump);
    connect(document_, &ReaderDocument::anchorRequested, rv_, &TkaruRichView::GoToCheckpoint);
    connect(rv_, &TkaruRichView::nextNoteRequested, this, &TMainReaderForm::TBItem11Click);
    rv_->setLinkHint([this](const QString& target) { return rvItemHint(target); });
    findBar_ = new FindBar(*rv_, pageArea);
    stack->addWidget(findBar_, 2, 0);
    connect(rv_, &TkaruRichView::pageReplaced, findBar_, &FindBar::pageChanged);
    createKindViews();
    createSearchTab();
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName("ExSplitter1");
    splitter_->setOpaqueResize(true);
    splitter_->addWidget(navigatorTabs_);
    splitter_->addWidget(pageArea);
    splitter_->setCollapsible(0, true);
    splitter_->setCollapsible(1, false);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({navigatorWidth_, 343});
    connect(splitter_, &QSplitter::splitterMoved, this, [this] {
        navigatorWidth_ = splitter_->sizes().value(0);
        navigatorHiddenByUser_ = navigatorCollapsed();
        vst_->doItemsLayout();
    });
    setCentralWidget(splitter_);
}

// Tab goes as the eye does: the navigator's tabs, the open tab's controls, the notice
// bar, then the page. Toolbar and status-bar buttons are no stops: their commands have
// shortcuts and menu items.
void TMainReaderForm::orderTabStops() {
    // The tab bar's scroll arrows neither: the arrow keys scroll the tabs.
    for (QWidget* bar :
         {static_cast<QWidget*>(mainToolbar_), static_cast<QWidget*>(navigatorTabs_->tabBar())})
        for (QToolButton* button : bar->findChildren<QToolButton*>())
            button->setFocusPolicy(Qt::NoFocus);
    QList<QWidget*> stops{navigatorTabs_->tabBar()};
    for (QWidget* area : {static_cast<QWidget*>(titleFilter_), static_cast<QWidget*>(vst_),
                          static_cast<QWidget*>(vstBookmarks_), static_cast<QWidget*>(searchPanel_),
                          static_cast<QWidget*>(noticeBar_), static_cast<QWidget*>(startPage_),
                          panelRVE_, panelNotebook_, panelDrawing_, panelImage_})
        stops += tabStopsWithin(area);
    for (qsizetype i = 1; i < stops.size(); ++i) setTabOrder(stops[i - 1], stops[i]);
}

bool TMainReaderForm::navigatorCollapsed() const {
    return splitter_->sizes().value(0) == 0;
}

void TMainReaderForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous() || showingBookSplash_) return;
    if (!navigatorWidthChosen_) fitNavigatorToItsTabs();
    ApplyBookProperties(true);
    ApplyThemeColor();
    QCoreApplication::postEvent(this, new QEvent(kDeferredStartEvent));
}

// A navigator of the width nobody chose yet shows every tab's whole name; the tabs'
// widths are known only once the window is dressed in its style.
void TMainReaderForm::fitNavigatorToItsTabs() {
    navigatorWidthChosen_ = true;
    const int tabs = navigatorTabs_->tabBar()->sizeHint().width() +
                     2 * navigatorTabs_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    if (navigatorCollapsed() || splitter_->sizes().value(0) >= tabs) return;
    navigatorWidth_ = tabs;
    showNavigator(true);
}

void TMainReaderForm::closeEvent(QCloseEvent* event) {
    if (refuseCloseWhileBuilding(event)) return;
    autoScroll_->TBItem13Click();
    saveReadingPosition();
    SaveSettings();
    event->accept();
}

void TMainReaderForm::customEvent(QEvent* event) {
    if (event->type() == kDeferredStartEvent)
        DeferredStart();
    else
        QMainWindow::customEvent(event);
}

void TMainReaderForm::DeferredStart() {
    LoadOrBuildLexicon();
    runCommand(deferredCommandOf(arguments_));
}

// The running reader does what a first start with the same arguments does, on the book
// they name (opened as File > Open opens one, unless it is the one open), and comes to
// the front.
void TMainReaderForm::followHandOver(const HandOver& handOver) {
    // The build fills the tables a search reads and holds the book it indexes.
    if (buildingLexicon_) {
        handOversWhileBuilding_.push_back(handOver);
        return;
    }
    comeToFront(handOver.activationToken);
    const QDir folder(handOver.workingFolder);
    const QString named = bookArgumentOf(
        handOver.arguments, [&](const QString& path) { return QFileInfo(folder, path).isFile(); });
    if (!named.isEmpty() && !isOpenBook(folder.absoluteFilePath(named))) {
        qCInfo(lcHandOver).noquote() << "open:" << folder.absoluteFilePath(named);
        if (!openChosenBook(folder.absoluteFilePath(named))) return;
    }
    runCommand(deferredCommandOf(handOver.arguments));
    if (const NoteNode* note = document_->focusedNote())
        qCInfo(lcHandOver).noquote() << "at:" << QString::fromStdU16String(note->record.Name);
}

bool TMainReaderForm::isOpenBook(const QString& path) const {
    const QString open = QFileInfo(document_->filePath()).canonicalFilePath();
    return document_->book() && !open.isEmpty() && QFileInfo(path).canonicalFilePath() == open;
}

void TMainReaderForm::comeToFront(const QString& activationToken) {
    // Wayland lets a window take the focus only with the token its launcher made; Qt
    // hands it to the compositor from the environment when the window asks.
    if (!activationToken.isEmpty() && QGuiApplication::platformName() == "wayland")
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TMainReaderForm::runCommand(const DeferredCommand& command) {
    static constexpr const char* kLogged[] = {"", "id:", "link:", "search:"};
    if (command.kind != DeferredCommand::None)
        qCInfo(lcHandOver).noquote() << kLogged[command.kind] << command.value;
    if (command.kind == DeferredCommand::Id) OpenLink("quillbox://id." + command.value);
    if (command.kind == DeferredCommand::Goto) OpenLink("quillbox://go." + command.value);
    if (command.kind == DeferredCommand::Search) runSearchCommand(command.value);
}

}  // namespace qb
