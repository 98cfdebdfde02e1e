// The window's Search tab: the navigator's tab switch, the search panel and its marks on
// the page, the word index step of the deferred start and the "-search" command.
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>

#include <utility>

#include "controls/plain_tip.h"
#include "display/hit_mark_overlay.h"
#include "display/page_view.h"
#include "document/reader_document.h"
#include "platform/reader_utilities.h"
#include "platform/user_folders.h"
#include "reader/bookmarks_view.h"
#include "reader/lexicon_progress.h"
#include "reader/main_reader_form.h"
#include "reader/message_box.h"
#include "reader/navigator_model.h"
#include "reader/navigator_view.h"
#include "reader/search_panel.h"
#include "search/lexicon_builder.h"
#include "search/rich_text_content.h"

namespace qb {

void TMainReaderForm::createSearchTab() {
    hitMarks_ = new HitMarkOverlay(*rv_);
    searchPanel_ = new TSearchPanel(*document_, *rv_, *hitMarks_, navigatorTabs_);
    searchPanel_->setIconLookup([this](int index) {
        const auto& icons = vst_->navigatorModel()->imageList();
        return index >= 0 && static_cast<size_t>(index) < icons.size()
                   ? icons[static_cast<size_t>(index)]
                   : QIcon();
    });
    navigatorTabs_->addTab(searchPanel_, "Search");
    // A book that forbids searching has no Search tab at all: a tab merely hidden would
    // still be announced to screen readers as one of the tabs.
    connect(document_, &ReaderDocument::bookChanged, this, [this] {
        const Book* book = document_->book();
        const bool allowed = !book || book->properties.allowSearch();
        const int index = navigatorTabs_->indexOf(searchPanel_);
        if (allowed && index < 0) navigatorTabs_->addTab(searchPanel_, "Search");
        if (!allowed && index >= 0) navigatorTabs_->removeTab(index);
    });
    // Ctrl+1, Ctrl+2 and Ctrl+3 switch to the tabs in their order, as the tags number them.
    for (int tag = 0; tag < 3; ++tag) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + tag)));
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, tag] { selectNavigatorTab(tag); });
        addAction(action);
    }
    lexiconProgress_ = new LexiconProgress(this);
    useWordIndexCacheSettings();
    connect(searchPanel_, &TSearchPanel::wordIndexProgressed, this, [this](qint64 words) {
        if (!lexiconProgress_->isVisible()) lexiconProgress_->start();
        lexiconProgress_->setWordsSoFar(words);
    });
    // A build stopped by another book says nothing more.
    connect(document_, &ReaderDocument::bookChanged, lexiconProgress_, &LexiconProgress::finish);
    connect(searchPanel_, &TSearchPanel::wordIndexFinished, this, [this](const QString& message) {
        lexiconProgress_->finish();
        if (!message.isEmpty()) statusBar()->showMessage(message, 5000);
    });
}

void TMainReaderForm::useWordIndexCacheSettings() {
    constexpr uint64_t kMegabyte = 1024 * 1024;
    const QString folder = GetCacheFolder(kReaderDataFolder);
    if (wordIndexCacheMB_ <= 0 || folder.isEmpty()) {
        searchPanel_->useWordIndexCache(std::nullopt);
        return;
    }
    searchPanel_->useWordIndexCache(
        search::WordIndexCache((folder + "word-index").toStdString(),
                               static_cast<uint64_t>(wordIndexCacheMB_) * kMegabyte),
        static_cast<uint64_t>(wordIndexOnOpenMB_) * kMegabyte);
}

QWidget* TMainReaderForm::navigatorTab(int tag) const {
    switch (tag) {
        case 0:
            return contentsTab_;
        case 1:
            return vstBookmarks_;
        case 2:
            return searchPanel_;
        default:
            return nullptr;
    }
}

void TMainReaderForm::selectNavigatorTab(int tag) {
    QWidget* tab = navigatorTab(tag);
    const int index = tab ? navigatorTabs_->indexOf(tab) : -1;
    if (index < 0) return;
    navigatorTabs_->setCurrentIndex(index);
    QWidget* focus = tag == 2 ? searchPanel_->cbAdvSearchFor() : tag == 0 ? vst_ : tab;
    if (focus->isEnabled()) focus->setFocus();
}

void TMainReaderForm::searchTheBook() {
    if (navigatorCollapsed()) showNavigator(true);
    selectNavigatorTab(2);
    searchPanel_->cbAdvSearchFor()->selectAll();
}

void TMainReaderForm::runSearchCommand(const QString& text) {
    selectNavigatorTab(2);
    searchPanel_->cbAdvSearchFor()->setText(text);
    searchPanel_->btnSearchClick();
}

void TMainReaderForm::LoadOrBuildLexicon() {
    statusBar()->addWidget(lexiconProgress_);
    search::RichTextContentReader reader;
    int64_t words = 0;
    search::LexiconStartup startup;
    startup.programPath =
        lexiconProgramPath.isEmpty() ? exePath().toStdString() : lexiconProgramPath.toStdString();
    for (const QString& argument : arguments_) startup.arguments.push_back(argument.toStdString());
    if (const Book* book = document_->book()) {
        startup.notes = &book->notes;
        startup.passwords = &document_->gate();
        startup.reader = &reader;
    }
    // Input waits until the build is done: a click could open another book under it or
    // search the tables it is filling. Painting, timers and closing go on.
    // Events reach the window only here, so the build counts as running from the first call.
    startup.pump = [this, &words] {
        if (!buildingLexicon_) lexiconProgress_->start();
        buildingLexicon_ = true;
        words += search::TLEXWordEnumHelper::kWordsBetweenPumps;
        lexiconProgress_->setWordsSoFar(words);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    auto outcome = search::LoadOrBuildLexicon(searchPanel_->lexicon(), startup);
    buildingLexicon_ = false;
    lexiconProgress_->finish();
    for (const HandOver& handOver : std::exchange(handOversWhileBuilding_, {}))
        followHandOver(handOver);
    const bool besideProgram =
        outcome && outcome.value().state != search::LexiconStartupOutcome::Empty;
    searchPanel_->wordIndexStepDone(besideProgram);
    if (!outcome) {
        ShowMessageBox(mkError, "The word index could not be built. " +
                                    QString::fromStdString(outcome.error().what()));
        return;
    }
    if (outcome.value().state == search::LexiconStartupOutcome::Built)
        logo_->setToolTip(plainTip(QString::fromStdString(outcome.value().logoHint)));
}

bool TMainReaderForm::refuseCloseWhileBuilding(QCloseEvent* event) {
    if (!buildingLexicon_) return false;
    lexiconProgress_->refuseClose();
    event->ignore();
    return true;
}

}  // namespace qb
