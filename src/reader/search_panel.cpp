#include "reader/search_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "core/code_page.h"
#include "display/hit_mark_overlay.h"
#include "display/page_matches.h"
#include "display/page_view.h"
#include "document/reader_document.h"
#include "reader/message_box.h"
#include "reader/scan_search_job.h"
#include "reader/search_results_view.h"
#include "reader/word_index_job.h"
#include "search/cached_word_index.h"
#include "search/lexicon_search.h"
#include "search/query_hits.h"
#include "search/rich_text_content.h"
#include "search/search_query.h"
#include "search/search_words.h"

namespace qb {
namespace {

constexpr int kSearchDelayMs = 1000;

QString captionFor(int32_t count) {
    if (count == 0) return "Results";
    if (count == 1) return "1 result.";
    return QString::number(count) + " results.";
}

QString captionFor(search::QueryProblem problem) {
    if (problem == search::QueryProblem::TooManyWords)
        return QString("Too many words: search for %1 or fewer.").arg(search::kMaxQueryWords);
    return "Nothing to search for: the words are too short or too common.";
}

class TimerDelay : public TSearchPanel::SearchDelay {
public:
    explicit TimerDelay(TSearchPanel& panel) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, &panel, &TSearchPanel::SearchTimerTimer);
    }
    void start(int milliseconds) override { timer_.start(milliseconds); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

}  // namespace

TSearchPanel::TSearchPanel(ReaderDocument& document, TkaruRichView& page, HitMarkOverlay& marks,
                           QWidget* parent)
    : QWidget(parent),
      document_(document),
      page_(page),
      marks_(marks),
      lexicon_(std::make_unique<search::Lexicon>()),
      readers_([] { return std::make_unique<search::RichTextContentReader>(); }),
      indexReaders_(readers_),
      delay_(std::make_unique<TimerDelay>(*this)) {
    setObjectName("SearchPanel");
    createControls();
    scan_ =
        // Rows show as they come and are sorted once at the end: sorting thousands of
        // rows on every batch would cost more than the search.
        new ScanSearchJob(
            {[this](std::vector<search::SearchRow> rows) { results_->addRows(std::move(rows)); },
             [this](size_t visited, size_t total) {
                 progress_->setMaximum(static_cast<int>(std::max<size_t>(total, 1)));
                 progress_->setValue(static_cast<int>(visited));
             },
             [this](int32_t count, const QString& failure) {
                 resultCount_ = count;
                 finishSearch();
                 if (!failure.isEmpty()) ShowMessageBox(mkError, failure);
             }},
            this);
    indexJob_ = new WordIndexJob(
        {[this](int64_t words) { emit wordIndexProgressed(words); },
         [this](std::unique_ptr<search::Lexicon> lexicon, const QString& note,
                const QString& failure) { takeWordIndex(std::move(lexicon), note, failure); }},
        this);
    connect(&document_, &ReaderDocument::bookChanged, this, &TSearchPanel::bookOpened);
}

TSearchPanel::~TSearchPanel() {
    // The threads read the book; they must end before anything they read goes.
    scan_->cancel();
    indexJob_->cancel();
}

void TSearchPanel::useWordIndexCache(std::optional<search::WordIndexCache> cache,
                                     uint64_t buildOnOpenAbove) {
    cache_ = std::move(cache);
    buildOnOpenAbove_ = buildOnOpenAbove;
}

void TSearchPanel::wordIndexStepDone(bool besideProgram) {
    indexStepDone_ = true;
    if (besideProgram) {
        indexJob_->cancel();
        indexSource_ = IndexSource::BesideProgram;
        return;
    }
    const Book* book = document_.book();
    if (book && buildOnOpenAbove_ > 0 &&
        search::richTextContentBytes(book->notes) >= buildOnOpenAbove_)
        buildWordIndex();
}

void TSearchPanel::bookOpened() {
    clearResults();
    // The index beside the program serves every book; a cached one only its own.
    indexJob_->cancel();
    indexFailed_ = false;
    if (indexSource_ == IndexSource::Cache) {
        lexicon_ = std::make_unique<search::Lexicon>();
        indexSource_ = IndexSource::None;
    }
    // The book is swapped in but not yet shown: the build starts once it is.
    if (indexStepDone_)
        QMetaObject::invokeMethod(
            this, [this] { wordIndexStepDone(false); }, Qt::QueuedConnection);
}

bool TSearchPanel::buildingWordIndex() const {
    return indexJob_->running();
}

void TSearchPanel::buildWordIndex() {
    const Book* book = document_.book();
    if (!cache_ || !book || !indexStepDone_ || indexSource_ != IndexSource::None || indexFailed_ ||
        indexJob_->running())
        return;
    // The words of a book behind a book password stay in memory only.
    indexJob_->start(book->notes, indexReaders_(), *cache_, book->storedPassword.empty());
}

void TSearchPanel::takeWordIndex(std::unique_ptr<search::Lexicon> lexicon, const QString& note,
                                 const QString& failure) {
    if (!lexicon) {
        indexFailed_ = true;
        emit wordIndexFinished("The word index could not be built. " + failure);
        return;
    }
    lexicon_ = std::move(lexicon);
    indexSource_ = IndexSource::Cache;
    emit wordIndexFinished(note);
}

bool TSearchPanel::lexiconServes() const {
    // The cached index holds no protected note: once one is open, only a scan finds it.
    return lexicon_->occurrenceCount() > 0 &&
           !(indexSource_ == IndexSource::Cache && !document_.gate().remembered().empty());
}

void TSearchPanel::createControls() {
    auto* label = new QLabel("Enter &words to search for:", this);
    label->setObjectName("Label1");
    searchBox_ = new QLineEdit(this);
    searchBox_->setObjectName("cbAdvSearchFor");
    label->setBuddy(searchBox_);
    highlight_ = new QCheckBox("Show Highlights on Page", this);
    highlight_->setObjectName("cbHighlightFound");
    highlight_->setChecked(true);
    findButton_ = new QPushButton("Fin&d", this);
    findButton_->setObjectName("btnSearch");
    instant_ = new QCheckBox("Show Instant Results", this);
    instant_->setObjectName("cbShowInstantResults");
    // Results come as the person types, from the word index or the scan alike; they
    // never move the page (finishSearch).
    instant_->setChecked(true);
    caption_ = new QLabel("Results", this);
    caption_->setObjectName("Panel5");
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    progress_ = new QProgressBar(this);
    progress_->setObjectName("SearchProgress");
    progress_->setTextVisible(true);
    progress_->setFormat("Reading notes: %v of %m");
    progress_->hide();
    results_ = new TSearchResultsView(this);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(label, 0, 0, 1, 2);
    layout->addWidget(searchBox_, 1, 0);
    layout->addWidget(findButton_, 1, 1);
    layout->addWidget(highlight_, 2, 0, 1, 2);
    layout->addWidget(instant_, 3, 0, 1, 2);
    layout->addWidget(caption_, 4, 0, 1, 2);
    layout->addWidget(progress_, 5, 0, 1, 2);
    layout->addWidget(results_, 6, 0, 1, 2);
    layout->setRowStretch(6, 1);
    // Tab goes as the eye does: the words, their button, the options, the results.
    setTabOrder(searchBox_, findButton_);
    setTabOrder(findButton_, highlight_);
    setTabOrder(highlight_, instant_);
    setTabOrder(instant_, results_);

    connect(searchBox_, &QLineEdit::textChanged, this, &TSearchPanel::cbAdvSearchForChange);
    connect(searchBox_, &QLineEdit::returnPressed, this, &TSearchPanel::btnSearchClick);
    searchBox_->installEventFilter(this);
    connect(findButton_, &QPushButton::clicked, this, &TSearchPanel::btnSearchClick);
    connect(highlight_, &QCheckBox::clicked, this, &TSearchPanel::cbHighlightFoundClick);
    connect(instant_, &QCheckBox::clicked, this, &TSearchPanel::cbHighlightFoundClick);
    connect(results_, &TSearchResultsView::vstSearchFocusChanged, this,
            &TSearchPanel::ShowSearchHit);
}

void TSearchPanel::setIconLookup(std::function<QIcon(int)> icon) {
    results_->setIconLookup(std::move(icon));
}

bool TSearchPanel::eventFilter(QObject* watched, QEvent* event) {
    const bool escape =
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    if (watched == searchBox_ && escape && searching()) {
        // Escape also leaves full screen; while a search runs, it stops the search first.
        event->accept();
        if (event->type() == QEvent::KeyPress) cancelSearch();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TSearchPanel::searching() const {
    return scan_->running();
}

void TSearchPanel::clearResults() {
    scan_->cancel();
    progress_->hide();
    results_->clear();
    resultCount_ = 0;
    caption_->setText(captionFor(0));
}

void TSearchPanel::cbAdvSearchForChange() {
    // Rows still coming would belong to a query no longer in the box.
    if (searching()) cancelSearch();
    searchWords_ = search::fillSearchWords(searchBox_->text().toStdU16String());
    refreshMarks();
    if (!delay_->isActive()) delay_->start(kSearchDelayMs);
}

void TSearchPanel::SearchTimerTimer() {
    delay_->stop();
    if (!instant_->isChecked()) return;
    startSearch(true);
}

void TSearchPanel::cbHighlightFoundClick() {
    refreshMarks();
}

void TSearchPanel::refreshMarks() {
    marks_.setWords(highlight_->isChecked() ? searchWords_ : std::vector<std::u16string>{});
}

void TSearchPanel::btnSearchClick() {
    startSearch(false);
}

void TSearchPanel::startSearch(bool asTyped) {
    searchAsTyped_ = asTyped;
    const std::u16string text = searchBox_->text().toStdU16String();
    if (text.empty()) return;
    scan_->cancel();
    caption_->setText("Searching...");
    elapsed_.start();
    resultCount_ = 0;
    searchWords_ = search::fillSearchWords(text);
    QStringList marked;
    for (const std::u16string& word : searchWords_) marked << QString::fromStdU16String(word);
    results_->setMarkedWords(marked);
    // Both searches would answer the same; saying it here spares the scan its thread.
    if (const auto problem = search::readSearchQuery(text, systemAnsiCodePage()).problem;
        problem != search::QueryProblem::None) {
        progress_->hide();
        results_->clear();
        caption_->setText(captionFor(problem));
        caption_->setToolTip({});
        emit searchFinished();
        return;
    }
    if (lexiconServes()) {
        runLexiconSearch(text);
    } else {
        buildWordIndex();
        runScanSearch(text);
    }
}

void TSearchPanel::runLexiconSearch(const std::u16string& text) {
    delay_->stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto* book = document_.book();
    auto result = search::LexiconSearch(
        *lexicon_, text,
        book ? search::noteLabelsOf(book->notes)
             : search::NoteLabelLookup([](int32_t) { return std::optional<search::NoteLabel>(); }));
    QApplication::restoreOverrideCursor();
    if (!result) {
        showSqlFailure(QString::fromStdString(result.error().what()));
        return;
    }
    results_->clear();
    results_->addRows(std::move(result.value().rows));
    resultCount_ = result.value().resultCount;
    finishSearch();
}

void TSearchPanel::runScanSearch(const std::u16string& text) {
    results_->clear();
    const auto* book = document_.book();
    if (!book) {
        finishSearch();
        return;
    }
    progress_->setValue(0);
    progress_->show();
    scan_->start(book->notes, document_.gate(), readers_, text);
}

void TSearchPanel::cancelSearch() {
    scan_->cancel();
    progress_->hide();
    caption_->setText(captionFor(0));
    caption_->setToolTip("Search cancelled.");
}

void TSearchPanel::finishSearch() {
    progress_->hide();
    results_->sortRows();
    caption_->setText(captionFor(resultCount_));
    caption_->setToolTip(caption_->text() + " (" +
                         QString::asprintf("%.4f", static_cast<double>(elapsed_.elapsed()) / 1000) +
                         " second/s)");
    // Results that come as the person types leave the page where it was: it moves only
    // when they pick a result, or ask for the search with Enter or Find.
    if (const QModelIndex first = results_->row(0); first.isValid() && !searchAsTyped_) {
        // The list shows before the first row's note opens, which takes a while for a
        // long note.
        if (isVisible()) repaint();
        results_->clearSelection();
        // Focusing the row opens it, also when it was the focused row already.
        results_->setCurrentIndex({});
        results_->setCurrentIndex(first);
    }
    emit searchFinished();
}

void TSearchPanel::showSqlFailure(const QString& failure) {
    auto page = std::make_unique<QTextDocument>();
    page->setPlainText(failure);
    page_.setPageDocument(std::move(page));
    caption_->setText(captionFor(0));
}

void TSearchPanel::ShowSearchHit(const QModelIndex& row) {
    const search::SearchHitRecord hit = results_->recordOf(row);
    const Book* book = document_.book();
    // -1 stands for no note at all.
    NoteNode* node = book && hit.noteId != -1 ? book->notes.FindNoteById(hit.noteId) : nullptr;
    if (!node) {
        if (hit.noteId < 0) ShowMessageBox(mkError, "Unable to find this item.");
        return;
    }
    document_.focusNote(node);
    if (document_.focusedNote() != node || document_.noteRefused()) return;
    if (hit.foundIn != search::kFoundInContent || node->record.Kind != nkRichText) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    page_.moveCursor(QTextCursor::Start);
    // The row's hit, found as the search found it: the query's every word, the last also
    // as the start of longer words.
    const search::QueryHits query(search::joinSearchWords(searchWords_));
    const QTextCursor at =
        findQueryHit(*page_.document(), query, static_cast<size_t>(std::max(hit.ordinal, 1)));
    if (!at.isNull()) {
        page_.setTextCursor(at);
        page_.ensureCursorVisible();
    }
    page_.viewport()->update();
    QApplication::restoreOverrideCursor();
}

}  // namespace qb
