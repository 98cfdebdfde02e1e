// The Search tab through the window: the tab and its switch, the panel's caption and
// hint, instant results, sorting, opening a hit on the page, the scan search off the
// window's thread, the page's marks, hostile queries, "-search" and the word index step.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>

#include "display/hit_mark_overlay.h"
#include "display/page_view.h"
#include "reader/lexicon_progress.h"
#include "reader/search_panel.h"
#include "reader/search_results_view.h"
#include "reader_fixtures.h"
#include "search/lexicon_builder.h"
#include "search/rich_text_content.h"
#include "search/word_index_cache.h"

namespace qb::test {
namespace {

// Drives the search panel of a real main window over small books built in memory, and checks rows,
// captions, page selection and marks. A query is served by one of two paths: a scan that reads the
// notes on other threads and delivers rows through the event loop, or the panel's word index once
// that is filled. Tests therefore attach a signal spy before starting anything and wait on it.
// Helper readers hold the scan or the index build at a known point, and must be let go before the
// window waits for their threads. Background indexing stays off unless a test gives the panel a
// cache.
std::vector<uint8_t> rtfOf(const std::string& text) {
    const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 " + text + "\\par}";
    return {rtf.begin(), rtf.end()};
}

// Members are destroyed from the last to the first, so the window goes while the dialog hooks are
// still installed, and both go before the book. Notes get their identifiers in the order they are
// added, from 1, and the tests use those numbers directly.
struct SearchFixture {
    BookFixture f;
    DialogScript dialogs;
    std::unique_ptr<TMainReaderForm> form;

    // Welcome(1) | Cats(2) "cat catalogue cat dog cat" | Trees(3) "tree and trees"
    // | Zebra(4) "a cat" | Apple tree(5, notebook)
    explicit SearchFixture(QStringList extraArguments = {}, bool allowSearch = true) {
        f.allowEverything();
        // Comes after allowEverything(), so that the caller's choice about searching is the one
        // written to the file.
        f.book.properties.AllowSearch = allowSearch ? 1 : 0;
        f.page(nullptr, u"Welcome")->record.ContentStream = rtfOf("Hello");
        f.page(nullptr, u"Cats")->record.ContentStream = rtfOf("cat catalogue cat dog cat");
        f.page(nullptr, u"Trees")->record.ContentStream = rtfOf("tree and trees");
        f.page(nullptr, u"Zebra")->record.ContentStream = rtfOf("a cat");
        f.add(nullptr, nkNotebook, u"Apple tree");
        // One pass after all notes are added marks each as rich text, the notebook without content
        // included.
        for (NoteNode* n = f.book.notes.first(); n; n = n->next())
            n->record.ContentFormat = kContentRtf;
        f.book.initialNoteId = 1;
        // The book's path is the first argument and the extra switches follow it. The file is
        // written at this point, so later changes to f do not reach the open window.
        form = std::make_unique<TMainReaderForm>(QStringList{f.write()} + extraArguments);
        form->ApplyBookProperties();
        // Tests of the background index ask for it; the others see the scan search only.
        panel().useWordIndexCache(std::nullopt);
    }

    TSearchPanel& panel() const { return *form->searchPanel(); }
    TSearchResultsView& list() const { return *panel().vstSearch(); }

    // Runs a search and waits until it has ended.
    void search(const QString& text) {
        // The spy is attached before the click because a search served by the index can end inside
        // btnSearchClick(). Waiting without looking at the spy first would then time out on a
        // signal that has already come. A failed assertion leaves this helper only; the calling
        // test goes on.
        QSignalSpy finished(&panel(), &TSearchPanel::searchFinished);
        panel().cbAdvSearchFor()->setText(text);
        panel().btnSearchClick();
        if (finished.isEmpty()) {
            ASSERT_TRUE(finished.wait(5000)) << text.toStdString();
        }
    }
    void buildLexicon() {
        // Fills the panel's own index directly and on this thread, so that searches after this
        // call are served by it without a background build. The document's gate is passed along as
        // it is for any reading of notes that may be protected.
        search::RichTextContentReader reader;
        ASSERT_TRUE(search::buildLexicon(panel().lexicon(), form->document()->book()->notes,
                                         form->document()->gate(), reader));
    }
    QStringList column(int c) const {
        QStringList texts;
        // An empty parent index addresses the note rows at the top level; the hit rows are
        // children of a note row and are not listed here.
        for (int i = 0; i < list().noteRowCount(); ++i)
            texts << list().row(i, {}, c).data().toString();
        return texts;
    }
    int32_t focusedId() const { return form->document()->focusedNote()->record.NoteId; }
};

TEST(SearchPanel, TabShownOnlyWhenTheBookAllowsSearchingAndSwitchedByKeys) {
    SearchFixture allowed;
    QTabWidget* tabs = allowed.form->navigatorTabs();
    const int index = tabs->indexOf(&allowed.panel());
    ASSERT_GE(index, 0);
    EXPECT_EQ(tabs->tabText(index), "Search");
    EXPECT_TRUE(tabs->isTabVisible(index));
    allowed.form->show();
    allowed.form->activateWindow();
    // Key events and hasFocus() depend on the window being active, so the shortcuts are not sent
    // before that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(allowed.form.get()));
    QTest::keyClick(allowed.form.get(), Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), index);
    EXPECT_TRUE(allowed.panel().cbAdvSearchFor()->hasFocus());
    QTest::keyClick(allowed.form.get(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);

    SearchFixture refused({}, false);
    QTabWidget* hidden = refused.form->navigatorTabs();
    // The tab is taken out of the bar, not just made invisible: the panel still exists, but has no
    // index.
    EXPECT_EQ(hidden->indexOf(&refused.panel()), -1);
    // 2 is the index the Search tab has when it is present, so here it lies past the last tab and
    // must leave the current one alone.
    refused.form->selectNavigatorTab(2);
    EXPECT_EQ(hidden->currentIndex(), 0) << "a hidden tab is not switched to";
    // Screen readers list the tabs the bar announces: the Search tab is not one of them.
    refused.form->show();
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(hidden->tabBar());
    ASSERT_NE(bar, nullptr);
    QStringList announced;
    // The bar's accessible children can include parts that are not on show, such as scroll
    // buttons, so those flagged invisible are left out.
    for (int i = 0; i < bar->childCount(); ++i)
        if (!bar->child(i)->state().invisible) announced << bar->child(i)->text(QAccessible::Name);
    EXPECT_EQ(announced, QStringList({"Contents", "Bookmarks"}));

    // A book that allows searching brings the tab back, last as before.
    ASSERT_TRUE(refused.form->LoadBookFile(allowed.f.write("searchable.qbp")));
    EXPECT_EQ(hidden->indexOf(&refused.panel()), 2);
}

TEST(SearchPanel, ControlsStartAsTheReaderSetsThemUp) {
    SearchFixture s;
    EXPECT_EQ(s.panel().btnSearch()->text(), "Fin&d");
    EXPECT_TRUE(s.panel().cbHighlightFound()->isChecked());
    EXPECT_TRUE(s.panel().cbShowInstantResults()->isEnabled()) << "on for a new reader";
    EXPECT_TRUE(s.panel().cbShowInstantResults()->isChecked());
    EXPECT_EQ(s.panel().Panel5()->text(), "Results");
    EXPECT_TRUE(s.panel().Panel5()->font().bold());
    EXPECT_EQ(s.list().model()->headerData(0, Qt::Horizontal).toString(), "Num");
    EXPECT_EQ(s.list().model()->headerData(1, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(s.list().model()->headerData(2, Qt::Horizontal).toString(), "Ranking");
    // Results start sorted by ranking with the largest first, which is why the best hit is the
    // first row in the tests below.
    EXPECT_EQ(s.list().header()->sortIndicatorSection(), 2);
    EXPECT_EQ(s.list().header()->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST(SearchPanel, ScanSearchCaptionHintRowsAndTheThirdOccurrence) {
    SearchFixture s;
    s.search("cat");
    // Cats: "cat" three times, "catalogue" and the name start with it; Zebra: one "cat".
    EXPECT_EQ(s.panel().resultCount(), 2) << "the caption counts the rows the list shows";
    EXPECT_EQ(s.panel().Panel5()->text(), "2 results.");
    // The time differs on each run, so only its form is matched: some digits, a point and exactly
    // four decimals.
    EXPECT_TRUE(QRegularExpression(R"(^2 results\. \(\d+\.\d{4} second/s\)$)")
                    .match(s.panel().Panel5()->toolTip())
                    .hasMatch())
        << s.panel().Panel5()->toolTip().toStdString();
    EXPECT_EQ(s.column(1), (QStringList{"Cats", "Zebra"}));
    EXPECT_EQ(s.column(0), (QStringList{"1.", "2."}));
    // Cats ranks 5: three times "cat", once "catalogue" and once its own name. Zebra ranks 1,
    // since its name does not match.
    EXPECT_EQ(s.column(2), (QStringList{"5", "1"}));
    EXPECT_EQ(s.focusedId(), 2) << "the first row is opened";

    const QModelIndex cats = s.list().row(0);
    // One row fewer than the ranking: the name counts for the rank but has no place on the page,
    // so only the four occurrences in the text get a hit row.
    ASSERT_EQ(s.list().model()->rowCount(cats), 4);
    const auto hitText = [&](int hit, int column) {
        return s.list().row(hit, cats, column).data().toString();
    };
    // Hit rows count from 0 in the order of the text, so row 1 is "catalogue". The excerpt begins
    // at the hit itself.
    EXPECT_EQ(hitText(1, 1), "...catalogue cat dog cat...");
    EXPECT_TRUE(hitText(1, 2).isEmpty());
    EXPECT_TRUE(hitText(1, 0).isEmpty());
    s.list().setCurrentIndex(s.list().row(2, cats));  // ordinal 3
    const QTextCursor selected = s.form->rv()->textCursor();
    // The page lands on the hit the row shows: "catalogue" starts with the word being
    // typed, so the third is the "cat" before "dog".
    const QString page = s.form->rv()->document()->toPlainText();
    EXPECT_EQ(hitText(2, 1), "...cat dog cat...");
    EXPECT_EQ(selected.selectedText(), "cat");
    // In "cat catalogue cat dog cat" this is offset 14. Looking for "cat" alone would give the
    // first occurrence, at 0, and would not tell the hits apart.
    EXPECT_EQ(selected.selectionStart(), page.indexOf("cat dog"));
}

TEST(SearchPanel, AHitRowOpensThePageOnItsWordWhateverWordOfTheQueryItIs) {
    SearchFixture s;
    // The order of the query differs on purpose from the order of the page: "catalogue" starts at
    // offset 4 and "dog" at 18, so the hit for the second word is row 0. The selection covers the
    // four letters that matched, not the whole of "catalogue".
    s.search("dog cata");
    const QModelIndex cats = s.list().row(0);
    ASSERT_EQ(s.list().model()->rowCount(cats), 2);
    // The search has already opened its first result, so the page view holds the text of Cats by
    // now.
    const QString page = s.form->rv()->document()->toPlainText();
    const struct {
        int hit;
        QString selected;
        qsizetype start;
    } rows[] = {{0, "cata", page.indexOf("catalogue")}, {1, "dog", page.indexOf("dog")}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.hit);
        s.list().setCurrentIndex(s.list().row(row.hit, cats));
        const QTextCursor selected = s.form->rv()->textCursor();
        EXPECT_EQ(selected.selectedText(), row.selected);
        EXPECT_EQ(selected.selectionStart(), row.start);
    }
}

TEST(SearchPanel, OneOccurrenceResultAndNoResultCaptions) {
    SearchFixture s;
    s.search("dog");
    EXPECT_EQ(s.panel().Panel5()->text(), "1 result.");
    s.search("nothing");
    // Finding nothing brings back the caption the panel starts with, not a count of zero.
    EXPECT_EQ(s.panel().Panel5()->text(), "Results");
    EXPECT_EQ(s.list().noteRowCount(), 0);
}

TEST(SearchPanel, LexiconSearchRanksAndSortsByHeaderClicks) {
    SearchFixture s;
    s.buildLexicon();
    s.search("cat");
    // As the scan ranks them: Cats holds "cat" and words starting with it 5 times.
    EXPECT_EQ(s.column(1), (QStringList{"Cats", "Zebra"}));
    EXPECT_EQ(s.column(2), (QStringList{"5", "1"}));
    EXPECT_EQ(s.panel().Panel5()->text(), "2 results.");

    // Calls the header's handler directly with a column and a button; the clicks further down go
    // through real mouse events to the same sorting.
    s.list().vstSearchHeaderClick(0, Qt::LeftButton);
    EXPECT_EQ(s.column(1), (QStringList{"Cats", "Zebra"})) << "Num does not sort";
    s.list().vstSearchHeaderClick(2, Qt::RightButton);
    EXPECT_EQ(s.column(1), (QStringList{"Cats", "Zebra"})) << "only the left button sorts";
    s.form->show();
    s.form->selectNavigatorTab(2);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s.form.get()));
    // Section positions are taken after the tab is selected and the window exposed, when the
    // header has its final layout. They are in the coordinates of the header's viewport, which is
    // also where the click is sent.
    const QRect ranking(s.list().header()->sectionViewportPosition(2), 0,
                        s.list().header()->sectionSize(2), s.list().header()->height());
    QTest::mouseClick(s.list().header()->viewport(), Qt::LeftButton, {}, ranking.center());
    EXPECT_EQ(s.column(2), (QStringList{"1", "5"})) << "ascending after the first click";
    EXPECT_EQ(s.column(0), (QStringList{"1.", "2."}));
    QTest::mouseClick(s.list().header()->viewport(), Qt::LeftButton, {}, ranking.center());
    EXPECT_EQ(s.column(2), (QStringList{"5", "1"})) << "descending after the second";
    // Changing to another column keeps the current direction, here descending, so Zebra comes
    // first. Clicking the column that already sorts turns the direction round, as the second click
    // shows.
    s.list().vstSearchHeaderClick(1, Qt::LeftButton);
    EXPECT_EQ(s.column(1), (QStringList{"Zebra", "Cats"})) << "names keep the direction";
    s.list().vstSearchHeaderClick(1, Qt::LeftButton);
    EXPECT_EQ(s.column(1), (QStringList{"Cats", "Zebra"}));
}

// A search delay that ends when the test calls the panel's SearchTimerTimer().
class ManualDelay : public TSearchPanel::SearchDelay {
public:
    void start(int milliseconds) override {
        ++starts;
        lastLength = milliseconds;
        active = true;
    }
    // Nothing else in this class clears the flag, so a delay found inactive after
    // SearchTimerTimer() shows that the panel itself stopped it.
    void stop() override { active = false; }
    bool isActive() const override { return active; }

    int starts = 0;
    int lastLength = 0;
    bool active = false;
};

TEST(SearchPanel, InstantResultsSearchOnceASecondAfterTheFirstKey) {
    SearchFixture s;
    auto owned = std::make_unique<ManualDelay>();
    // The reference is taken before ownership moves to the panel; the object stays where it is,
    // and the test goes on reading its counters through it.
    ManualDelay& delay = *owned;
    s.panel().setSearchDelay(std::move(owned));
    s.form->show();
    QApplication::processEvents();  // the deferred start, which finds no index files
    // Filled after the deferred start, so that step cannot replace it. With the index in place a
    // search ends inside the call, and the counts below can be checked without waiting.
    s.buildLexicon();
    QSignalSpy finished(&s.panel(), &TSearchPanel::searchFinished);
    const NoteNode* reading = s.form->document()->focusedNote();
    QTest::keyClicks(s.panel().cbAdvSearchFor(), "tr");
    EXPECT_TRUE(delay.active);
    EXPECT_EQ(delay.lastLength, 1000);
    QTest::keyClicks(s.panel().cbAdvSearchFor(), "ee");
    // The delay runs from the first key. Were it started again by each key, steady typing would
    // keep putting the results off.
    EXPECT_EQ(delay.starts, 1) << "later keys do not put the search off";
    EXPECT_TRUE(finished.isEmpty()) << "nothing before the delay ends";
    s.panel().SearchTimerTimer();
    EXPECT_EQ(finished.size(), 1) << "one search when it ends";
    EXPECT_FALSE(delay.active) << "and none more after it";
    // Apple tree is a notebook without text, so its name alone brings it in; Trees matches by name
    // and text and comes first.
    EXPECT_EQ(s.column(1), (QStringList{"Trees", "Apple tree"}));
    EXPECT_EQ(s.form->document()->focusedNote(), reading) << "results as you type leave the page";
    EXPECT_FALSE(s.list().currentIndex().isValid());

    // The box is not consulted when a key starts the delay but when the delay ends: the timer
    // still becomes active below, and its end then runs no search.
    s.panel().cbShowInstantResults()->setChecked(false);
    QTest::keyClicks(s.panel().cbAdvSearchFor(), "s");
    ASSERT_TRUE(delay.active);
    s.panel().SearchTimerTimer();
    EXPECT_EQ(finished.size(), 1) << "unchecked, typing never searches";
    QTest::keyClick(s.panel().cbAdvSearchFor(), Qt::Key_Return);
    EXPECT_EQ(finished.size(), 2) << "Enter does";
    EXPECT_TRUE(s.list().currentIndex().isValid()) << "and opens the best result";
}

TEST(SearchPanel, HostileQueriesGiveResultsOrAPlainCaption) {
    const QString nothing = "Nothing to search for: the words are too short or too common.";
    struct Row {
        QString query;
        QString caption;
    };
    // Words that are too short are dropped before the limit is applied: eleven single letters give
    // the "nothing" caption, while ten usable words exceed the limit of 9. A lone surrogate is not
    // valid UTF-16 text; alone it leaves no word, and in front of "cat" it does not disturb the
    // search. Quotes and SQL keywords are looked up as ordinary words, and the plain "Results"
    // means no note matched them.
    const Row rows[] = {
        {QString(10000, 'x'), nothing},
        {"!!! ... ;;;", nothing},
        {QString(QChar(0xD800)), nothing},
        {QString(QChar(0xD800)) + "cat", "2 results."},
        {"cat' OR 1=1; --", "Results"},
        {"\"; drop table wordlex; --", "Results"},
        {"a b c d e f g h i j k", nothing},
        {"one two three four five six seven eight nine tenth",
         "Too many words: search for 9 or fewer."},
    };
    // The same captions are expected from the scan and from the word index, so each query runs
    // through both.
    for (bool lexicon : {false, true}) {
        SearchFixture s;
        if (lexicon) s.buildLexicon();
        for (const Row& row : rows) {
            SCOPED_TRACE(row.query.left(30).toStdString());
            // Puts two rows in the list first, so that rows left over from an earlier search would
            // be noticed.
            s.search("cat");
            s.search(row.query);
            EXPECT_EQ(s.panel().Panel5()->text(), row.caption);
            // Derives the expected count from the caption: the one row captioned "2 results." must
            // show two notes, and all the others, refused queries included, must show none.
            EXPECT_EQ(QString::number(s.list().noteRowCount()) + " results.",
                      row.caption == "2 results." ? row.caption : "0 results.")
                << "no rows of the search before stay under the caption";
            EXPECT_TRUE(s.dialogs.messages.empty());
        }
        s.search("cat");
        EXPECT_EQ(s.panel().Panel5()->text(), "2 results.") << "the tables are still there";
    }
}

// Pixels of the area that differ from its most common colour: the strokes of its text.
int inkIn(const QImage& image, const QRect& area) {
    // Taking the most common colour as the background works for a highlighted row as well as a
    // plain one, without knowing the palette. It relies on the text covering less of the area than
    // what lies behind it.
    std::map<QRgb, int> counts;
    // QRect's bottom() and right() are the last pixels inside the rectangle, hence the inclusive
    // bounds.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
    int background = 0;
    for (const auto& [color, count] : counts) background = std::max(background, count);
    // An area of 40 by 10 pixels with 370 in the background colour gives 30.
    return area.width() * area.height() - background;
}

TEST(SearchPanel, TheSelectedRowShowsItsNumberNameAndRanking) {
    SearchFixture s;
    s.form->show();
    s.form->selectNavigatorTab(2);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s.form.get()));
    s.search("cat");
    ASSERT_EQ(s.list().noteRowCount(), 2);
    ASSERT_TRUE(s.list().selectionModel()->isRowSelected(0, {})) << "the best hit is selected";
    s.list().header()->resizeSection(TSearchResultsView::kName, 60);  // every column in view
    ASSERT_FALSE(s.list().selectionModel()->isRowSelected(1, {}));
    const QImage image = s.list().viewport()->grab().toImage();
    for (int column :
         {TSearchResultsView::kNum, TSearchResultsView::kName, TSearchResultsView::kRanking}) {
        SCOPED_TRACE(column);
        // "1." over "2.", "Cats" over "Zebra", "5" over "1": about as much ink each.
        const QRect selected =
            s.list().visualRect(s.list().row(0, {}, column)).adjusted(1, 1, -1, -2);
        // Both rectangles are drawn in a little at the edges, so that lines along a cell's border
        // do not count as text.
        const QRect plain = s.list().visualRect(s.list().row(1, {}, column)).adjusted(1, 1, -1, -2);
        const int plainInk = inkIn(image, plain);
        // Makes sure the unselected row was drawn at all; with no ink there, the comparison that
        // follows would prove little.
        EXPECT_GT(plainInk, 5);
        // A third leaves room for different glyphs: if the plain cell has 30 pixels of ink, the
        // selected one needs more than 10. Text painted in the highlight's own colour would give
        // about none.
        EXPECT_GT(inkIn(image, selected), plainInk / 3);
    }
}

TEST(SearchPanel, MissingNegativeIdentifierSaysSo) {
    SearchFixture s;
    // Neither identifier exists in the book. The rows are put into the list by hand, because a
    // search would not produce them, and making a row current is what tries to open its note.
    search::SearchRow missing;
    missing.note.noteId = -7;
    search::SearchRow gone;
    gone.note.noteId = 999;
    s.list().addRows({gone, missing});
    s.list().setCurrentIndex(s.list().row(0));
    EXPECT_TRUE(s.dialogs.messages.empty()) << "a missing non-negative id is ignored";
    s.list().setCurrentIndex(s.list().row(1));
    ASSERT_EQ(s.dialogs.messages.size(), 1u);
    EXPECT_EQ(s.dialogs.messages[0].kind, mkError);
    EXPECT_EQ(s.dialogs.messages[0].text, "Unable to find this item.");
}

// Lets the scan read a few notes, then holds every reading thread until the test opens
// it: the scan is still running when the test stops it, however fast the machine.
class ScanGate {
public:
    explicit ScanGate(int freeNotes) : free_(freeNotes) {}
    void pass() {
        std::unique_lock lock(mutex_);
        if (free_ > 0) {
            // With 10 free notes, ten calls return at once, whichever threads make them, and the
            // eleventh waits below.
            --free_;
            return;
        }
        // The condition guards against waking without cause, and lets a call made after open()
        // pass straight through, since open_ is never set back.
        opened_.wait(lock, [this] { return open_; });
    }
    void open() {
        {
            // Changing the flag under the mutex means a thread that has just found it false cannot
            // miss the notification. The lock is released before notifying, so the woken threads
            // can take it at once.
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    int free_;
    bool open_ = false;
};

class GatedScanReader : public search::NoteContentReader {
public:
    explicit GatedScanReader(ScanGate& gate) : gate_(gate) {}
    void enumerateWords(const TNoteRecord& note,
                        const std::function<void(std::string_view)>& onWord) override {
        inner_.enumerateWords(note, onWord);
    }
    std::u16string plainText(const TNoteRecord& note) override {
        // The gate stands before the text is read, so a held note has contributed nothing yet.
        // Only plainText() is held, which is the call the scan makes; enumerateWords() passes
        // freely.
        gate_.pass();
        return inner_.plainText(note);
    }

private:
    ScanGate& gate_;
    search::RichTextContentReader inner_;
};

// Opens the gate as Escape reaches the search box, before the panel stops the scan and
// waits for its threads; and when the test ends, whatever happened.
class GateOpener : public QObject {
public:
    // An event filter sees a key before the box handles it, which is what puts the opening of the
    // gate ahead of the panel's stop.
    GateOpener(ScanGate& gate, QObject& box) : gate_(gate) { box.installEventFilter(this); }
    ~GateOpener() override { gate_.open(); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            gate_.open();
        // False lets the event go on to the box, so Escape still stops the scan.
        return false;
    }

private:
    ScanGate& gate_;
};

TEST(SearchPanel, EscapeOrANewQueryStopsTheScanAndNothingLateArrives) {
    BookFixture f;
    f.allowEverything();
    // Far more notes than the gate lets through, so the scan cannot run out of work before it is
    // stopped.
    for (int i = 0; i < 300; ++i) {
        NoteNode* n = f.page(nullptr, u"Note");
        n->record.ContentFormat = kContentRtf;
        n->record.ContentStream = rtfOf("lorem ipsum needle");
    }
    DialogScript dialogs;
    TMainReaderForm form(QStringList{f.write()});
    TSearchPanel& panel = *form.searchPanel();
    ScanGate gate(10);
    GateOpener opener(gate, *panel.cbAdvSearchFor());
    panel.useWordIndexCache(std::nullopt);
    // Each reader made here is new but shares the one gate, so the ten free notes are a total,
    // however many readers the scan asks for.
    panel.setContentReaders([&gate] { return std::make_unique<GatedScanReader>(gate); });
    form.show();
    form.selectNavigatorTab(2);
    panel.cbAdvSearchFor()->setText("needle");
    panel.btnSearchClick();
    ASSERT_TRUE(panel.searching());
    EXPECT_TRUE(panel.progress()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.vstSearch()->noteRowCount() > 0; }))
        << "the first rows show while the scan runs";
    // The order inside this one key press matters: the filter opens the gate, then the panel stops
    // the scan and waits for its threads. With the gate still shut those threads could not end,
    // and the wait would not return.
    QTest::keyClick(panel.cbAdvSearchFor(), Qt::Key_Escape);
    EXPECT_FALSE(panel.searching());
    EXPECT_FALSE(panel.progress()->isVisible());
    const int rowsAtStop = panel.vstSearch()->noteRowCount();
    // Only ten notes passed while the scan was wanted. What the threads read after the gate opened
    // belongs to a stopped scan and must not be shown.
    EXPECT_LE(rowsAtStop, 10);
    // The threads have ended: what they sent after the stop is all waiting here.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(panel.vstSearch()->noteRowCount(), rowsAtStop);

    // The gate stays open after the first round, so this scan runs unheld; it has to be stopped by
    // the change of the query to "needlex".
    panel.btnSearchClick();
    ASSERT_TRUE(panel.searching());
    QTest::keyClicks(panel.cbAdvSearchFor(), "x");
    EXPECT_FALSE(panel.searching()) << "the rows would belong to another query";
    const int rowsAtEdit = panel.vstSearch()->noteRowCount();
    // Delivers at once whatever the stopped scan had queued, so that late rows would show up in
    // the count below.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(panel.vstSearch()->noteRowCount(), rowsAtEdit);
}

TEST(SearchPanel, MarksFollowTheBoxWithoutChangingThePage) {
    SearchFixture s;
    s.form->document()->focusNote(s.form->document()->book()->notes.FindNoteById(2));
    s.form->show();
    // The marks are drawn by a child widget of the page view, not by formatting the text, which is
    // how the document can stay unchanged.
    HitMarkOverlay* marks = s.form->rv()->findChild<HitMarkOverlay*>();
    ASSERT_NE(marks, nullptr);
    const QSizeF before = s.form->rv()->document()->size();
    // "cat catalogue cat dog cat": every whole "cat", and "do" as the start of "dog".
    QTest::keyClicks(s.panel().cbAdvSearchFor(), "CAT do");
    auto shown = marks->visibleMarks();
    ASSERT_EQ(shown.size(), 4u);
    const QColor red(0xFF, 0, 0), green(0, 0x80, 0);
    // Colours follow the words of the query, red for the first and green for the second, whatever
    // the case typed. The marks lie at offsets 0, 14, 18 and 22, giving red, red, green, red.
    // "catalogue" has none, because "CAT" is no longer the last word and must match whole.
    EXPECT_EQ((std::vector<QColor>{shown[0].color, shown[1].color, shown[2].color, shown[3].color}),
              (std::vector<QColor>{red, red, green, red}));
    EXPECT_LT(shown[0].x1, shown[0].x2);
    // Starts at 1 to compare each mark with the one before it. Equal heights show that all four
    // are on one line, so comparing x alone is enough.
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_LT(shown[i - 1].x2, shown[i].x1) << "in the order of the text";
        EXPECT_EQ(shown[i - 1].y, shown[i].y);
    }
    // Formatting the hits in the document could have changed its layout and with it its size.
    EXPECT_EQ(s.form->rv()->document()->size(), before);

    s.panel().cbHighlightFound()->click();
    EXPECT_TRUE(marks->visibleMarks().empty());
    s.panel().cbHighlightFound()->click();
    EXPECT_EQ(marks->visibleMarks().size(), 4u);
}

TEST(SearchPanel, SearchArgumentSearchesAtTheDeferredStart) {
    SearchFixture s({"-search", "dog"});
    // Attached between construction and show(): the arguments are read early, but the search they
    // ask for runs from the event loop after the window is shown, so wait() cannot miss it.
    QSignalSpy finished(&s.panel(), &TSearchPanel::searchFinished);
    s.form->show();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(s.form->navigatorTabs()->currentWidget(), &s.panel());
    EXPECT_EQ(s.panel().cbAdvSearchFor()->text(), "dog");
    EXPECT_EQ(s.column(1), (QStringList{"Cats"}));
}

// A page of 1,200 words, enough for the word index build to hand events on a few times.
void addLongPage(BookFixture& f) {
    f.allowEverything();
    std::string text;
    // The words word0 to word1199 are all different, so each adds an entry to the index. With
    // events handed on after every 500 words, the build does so at 500 and at 1000.
    for (int i = 0; i < 1200; ++i) text += "word" + std::to_string(i) + " ";
    NoteNode* n = f.page(nullptr, u"Long");
    n->record.ContentFormat = kContentRtf;
    n->record.ContentStream = rtfOf(text);
}

TEST(SearchPanel, BuildsTheWordIndexAndRefusesToCloseMeanwhile) {
    BookFixture f;
    addLongPage(f);
    DialogScript dialogs;
    TMainReaderForm form(QStringList{f.write(), "-build_lexicon"});
    QTemporaryDir dir;
    // The index files take this path with their own endings, so it has to be set before show()
    // leads to the deferred start that writes them.
    form.lexiconProgramPath = dir.filePath("Manual");
    form.show();
    // Tries to close the window as soon as the build shows its progress.
    QStringList seen;
    bool closed = true;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &form, [&] {
        // Acts once, while the progress is on show. A zero timer fires whenever events are
        // handled, before and after the build as well as during it.
        if (!form.lexiconProgress()->isVisible() || !seen.isEmpty()) return;
        seen << form.lexiconProgress()->label()->text();
        // close() returns false when the window refuses. The label is read before and after it to
        // see the refusal added to the progress text.
        closed = form.close();
        seen << form.lexiconProgress()->label()->text();
    });
    poll.start(0);
    // The deferred start and the whole build run inside these calls on this thread; the poll gets
    // its turn only because the build handles events as it goes.
    QApplication::processEvents();
    QApplication::processEvents();
    poll.stop();
    ASSERT_EQ(seen.size(), 2) << "the close came during the build";
    EXPECT_FALSE(closed);
    EXPECT_TRUE(seen[0].startsWith("Building the word index: ")) << seen[0].toStdString();
    EXPECT_TRUE(seen[1].endsWith(LexiconProgress::kStillBuilding)) << seen[1].toStdString();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.lexiconProgress()->isVisible());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Manual.qb_wrd")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Manual.qb_lex")));
    EXPECT_TRUE(form.searchPanel()->cbShowInstantResults()->isChecked());
    // One entry for each of the 1200 different words and one for "Long", which does not occur in
    // the text.
    EXPECT_EQ(form.searchPanel()->lexicon().wordCount(), 1200 + 1) << "and the note's name";
    EXPECT_TRUE(form.close()) << "closing works again once the build is done";
}

// A second start handing over while the word index is built waits for the build: it
// would search the tables being filled, or move under the book being indexed.
TEST(SearchPanel, AHandOverDuringTheWordIndexBuildWaitsForIt) {
    BookFixture f;
    addLongPage(f);
    // Gets identifier 2, the one the hand-over asks for; the book opens on note 1, so a change of
    // focus can be told from none.
    f.page(nullptr, u"Second");
    f.book.initialNoteId = 1;
    DialogScript dialogs;
    TMainReaderForm form(QStringList{f.write(), "-build_lexicon"});
    QTemporaryDir dir;
    form.lexiconProgramPath = dir.filePath("Manual");
    form.show();
    std::vector<int32_t> focusedDuringBuild;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &form, [&] {
        if (!form.lexiconProgress()->isVisible() || !focusedDuringBuild.empty()) return;
        // Called from within the build's own event handling. The focus is read directly
        // afterwards, so a hand-over followed at once would be recorded as 2.
        form.followHandOver({dir.path(), {}, {"-id", "2"}});
        focusedDuringBuild.push_back(form.document()->focusedNote()->record.NoteId);
    });
    poll.start(0);
    QApplication::processEvents();
    QApplication::processEvents();
    poll.stop();
    // The vector having exactly one element also shows that the poll caught the build; had it
    // missed, the vector would be empty.
    ASSERT_EQ(focusedDuringBuild, std::vector<int32_t>{1}) << "the hand-over came during the build";
    EXPECT_FALSE(form.lexiconProgress()->isVisible());
    EXPECT_EQ(form.document()->focusedNote()->record.NoteId, 2) << "and was followed after it";
}

// Reads notes for the background index: delivers 500 words of its own first, then waits
// until the test lets it go on. It lets go by itself when the test ends early, so that
// the window can stop the build.
class HeldIndexReader : public search::NoteContentReader {
public:
    explicit HeldIndexReader(std::shared_future<void> release) : release_(std::move(release)) {}
    void enumerateWords(const TNoteRecord& note,
                        const std::function<void(std::string_view)>& onWord) override {
        // Holds the first note only; the rest are read without a stop once the build has been
        // released.
        if (!waited_) {
            // Exactly as many words as bring one progress report, so the window has something to
            // show before this thread blocks.
            for (int i = 0; i < search::TLEXWordEnumHelper::kWordsBetweenPumps; ++i)
                onWord("filler");
            // Blocks the thread that builds the index, not the window, which is why the tests can
            // go on searching meanwhile.
            release_.wait();
            waited_ = true;
        }
        inner_.enumerateWords(note, onWord);
    }
    std::u16string plainText(const TNoteRecord& note) override { return inner_.plainText(note); }

private:
    std::shared_future<void> release_;
    bool waited_ = false;
    search::RichTextContentReader inner_;
};

struct HeldBuild {
    std::promise<void> gate;
    // Initialised from gate, so it has to stay declared after it. A promise gives out its future
    // once; sharing it lets each reader hold a copy.
    std::shared_future<void> released = gate.get_future().share();
    int readersMade = 0;
    ~HeldBuild() { release(); }
    void release() {
        // Setting a promise twice throws. Looking first lets a test release the build itself and
        // the destructor call this again.
        if (released.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            gate.set_value();
    }
    TSearchPanel::ReaderFactory factory() {
        // Counts the readers asked for, which tells the tests how many builds were started. Each
        // reader takes its own copy of the future, so it does not need this object to go on
        // waiting.
        return [this] {
            ++readersMade;
            return std::make_unique<HeldIndexReader>(released);
        };
    }
};

// Waits until the spy has seen `count` signals in all.
bool seen(QSignalSpy& spy, int count) {
    // Counts signals from the spy's creation, including those that came before this call. The five
    // seconds apply to each wait for a further signal, not to the whole loop.
    while (spy.size() < count)
        if (!spy.wait(5000)) return false;
    return true;
}

// The window of a fixture with the background index in `cacheDir`, shown, past its
// deferred start.
void useCacheAndShow(SearchFixture& s, const QString& cacheDir, HeldBuild& held) {
    // The cache and the readers are set before show(), because the deferred start may already
    // begin a build when the book is large enough.
    s.panel().useWordIndexCache(search::WordIndexCache(cacheDir.toStdString(), 1 << 30));
    s.panel().setIndexContentReaders(held.factory());
    s.form->show();
    // Delivers just the events posted to the window, its deferred start among them, without giving
    // other objects or timers a turn.
    QCoreApplication::sendPostedEvents(s.form.get());
}

TEST(SearchPanel, ScanServesWhileTheIndexIsBuiltThenTheIndexServesAndIsCached) {
    QTemporaryDir cache;
    SearchFixture s;
    HeldBuild held;  // let go before the window waits for the build
    useCacheAndShow(s, cache.path(), held);
    QSignalSpy progressed(&s.panel(), &TSearchPanel::wordIndexProgressed);
    QSignalSpy ready(&s.panel(), &TSearchPanel::wordIndexFinished);

    // This one call does two things: the scan answers the query, and the search sets off the
    // background build that later queries will use.
    s.search("cat");
    EXPECT_TRUE(s.panel().buildingWordIndex());
    EXPECT_EQ(held.readersMade, 1);
    EXPECT_EQ(s.panel().resultCount(), 2) << "the scan search served";
    // Hit rows under a note are the sign of the scan; the index gives note rows without children,
    // as checked after the build.
    EXPECT_EQ(s.list().model()->rowCount(s.list().row(0)), 4);
    EXPECT_TRUE(s.panel().cbShowInstantResults()->isChecked()) << "the scan serves them too";
    // The window goes on while the build waits: progress, typing, another search.
    ASSERT_TRUE(seen(progressed, 1));
    EXPECT_TRUE(s.form->lexiconProgress()->isVisible());
    EXPECT_EQ(s.form->lexiconProgress()->label()->text(),
              "Building the word index: 500 words so far");
    // Typed after "cat", so the box holds "cat dog" and the panel must see two words while the
    // build is held.
    QTest::keyClicks(s.panel().cbAdvSearchFor(), " dog");
    EXPECT_EQ(s.panel().SearchWords().size(), 2u);
    s.search("dog");
    EXPECT_EQ(s.column(1), (QStringList{"Cats"}));
    EXPECT_EQ(held.readersMade, 1) << "one build, however many searches";
    EXPECT_TRUE(ready.isEmpty());

    held.release();
    ASSERT_TRUE(seen(ready, 1));
    EXPECT_FALSE(s.panel().buildingWordIndex());
    EXPECT_FALSE(s.form->lexiconProgress()->isVisible());
    EXPECT_TRUE(s.panel().cbShowInstantResults()->isChecked());
    s.search("cat");
    EXPECT_EQ(s.column(1), (QStringList{"Cats", "Zebra"}));
    EXPECT_EQ(s.column(2), (QStringList{"5", "1"})) << "the index ranks as the scan did";
    EXPECT_EQ(s.list().model()->rowCount(s.list().row(0)), 0) << "no hit rows";

    // The same book opened again finds its index in the cache: a build would wait for
    // a release that never comes.
    SearchFixture again;
    // Its destructor still lets a build go, so a missing cache entry makes the test fail after the
    // wait below rather than hang.
    HeldBuild never;
    useCacheAndShow(again, cache.path(), never);
    QSignalSpy cached(&again.panel(), &TSearchPanel::wordIndexFinished);
    again.search("cat");
    ASSERT_TRUE(seen(cached, 1));
    EXPECT_EQ(cached.last().at(0).toString(), "The word index was taken from the cache.");
    // The first search set off the look in the cache and may have been answered by the scan; this
    // one runs with the index in place.
    again.search("cat");
    EXPECT_EQ(again.column(2), (QStringList{"5", "1"}));
}

TEST(SearchPanel, OpeningAnotherBookDropsTheCachedIndexButNotTheOneBesideTheProgram) {
    QTemporaryDir cache;
    SearchFixture s;
    HeldBuild held;
    // Released beforehand, so the builds for both books run through without stopping.
    held.release();
    useCacheAndShow(s, cache.path(), held);
    QSignalSpy ready(&s.panel(), &TSearchPanel::wordIndexFinished);
    s.search("cat");
    ASSERT_TRUE(seen(ready, 1));
    // Shows that there is something to drop; without it, the zero after opening the other book
    // would prove nothing.
    ASSERT_GT(s.panel().lexicon().occurrenceCount(), 0);

    BookFixture other;
    other.allowEverything();
    NoteNode* n = other.page(nullptr, u"Other");
    n->record.ContentFormat = kContentRtf;
    n->record.ContentStream = rtfOf("owls");
    // Opened on the document itself, so the panel has to learn of the change from the document.
    ASSERT_TRUE(s.form->document()->openFile(other.write()));
    EXPECT_EQ(s.panel().lexicon().occurrenceCount(), 0);
    EXPECT_TRUE(s.panel().cbShowInstantResults()->isChecked()) << "the scan serves them too";
    s.search("owls");
    EXPECT_EQ(s.column(1), (QStringList{"Other"}));
    // The count is cumulative: one signal from the first book and one from this.
    ASSERT_TRUE(seen(ready, 2)) << "the new book gets its own index";
    EXPECT_TRUE(s.panel().lexicon().findWordId("owls").has_value());

    // An index beside the program serves every book and is never replaced.
    SearchFixture prebuilt;
    prebuilt.panel().useWordIndexCache(search::WordIndexCache(cache.path().toStdString(), 1 << 30));
    prebuilt.buildLexicon();
    // Reports the index just filled as loaded by the start-up step. From then on the panel keeps
    // it for whichever book is open.
    prebuilt.panel().wordIndexStepDone(true);
    ASSERT_TRUE(prebuilt.form->document()->openFile(other.write()));
    // Gives a build that was wrongly queued the chance to start before the next line looks for it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(prebuilt.panel().buildingWordIndex());
    // The word occurs in the first book only, so finding it with the other book open shows the
    // index was kept.
    EXPECT_TRUE(prebuilt.panel().lexicon().findWordId("catalogue").has_value());
}

TEST(SearchPanel, BooksAboveTheSetSizeGetTheirIndexWhenTheyOpen) {
    // The fixture's book holds well under 1000 bytes of rich text.
    for (const uint64_t above : {uint64_t{1}, uint64_t{1000000}}) {
        SCOPED_TRACE(above);
        QTemporaryDir cache;
        SearchFixture s;
        HeldBuild held;
        held.release();
        QSignalSpy ready(&s.panel(), &TSearchPanel::wordIndexFinished);
        s.panel().useWordIndexCache(search::WordIndexCache(cache.path().toStdString(), 1 << 30),
                                    above);
        s.panel().setIndexContentReaders(held.factory());
        s.form->show();
        QCoreApplication::sendPostedEvents(s.form.get());
        // With a threshold of 1 the book lies above it and is indexed on opening; with 1000000 it
        // lies below, and nothing is read until a search.
        const bool onOpen = above == 1;
        EXPECT_EQ(held.readersMade, onOpen ? 1 : 0) << "before any search";
        if (onOpen) {
            EXPECT_TRUE(seen(ready, 1));
            EXPECT_TRUE(s.panel().cbShowInstantResults()->isChecked());
        }
    }
}

TEST(SearchPanel, ProtectedNotesStayOutOfTheIndexAndTheScanFindsThemOnceOpen) {
    BookFixture f;
    f.allowEverything();
    NoteNode* open = f.page(nullptr, u"Open");
    open->record.ContentStream = rtfOf("kitten");
    NoteNode* locked = f.page(nullptr, u"Locked");
    locked->record.ContentStream = rtfOf("kitten secret");
    // The stored password is in scrambled form; the plain one is what the dialog script types
    // further down.
    locked->record.changeRare().Password = ScramblePassword("pw");
    for (NoteNode* n = f.book.notes.first(); n; n = n->next())
        n->record.ContentFormat = kContentRtf;
    f.book.initialNoteId = open->record.NoteId;
    DialogScript dialogs;
    TMainReaderForm form(QStringList{f.write()});
    TSearchPanel& panel = *form.searchPanel();
    QTemporaryDir cache;
    panel.useWordIndexCache(search::WordIndexCache(cache.path().toStdString(), 1 << 30));
    form.show();
    QCoreApplication::sendPostedEvents(&form);
    QSignalSpy ready(&panel, &TSearchPanel::wordIndexFinished);
    QSignalSpy finished(&panel, &TSearchPanel::searchFinished);
    const auto search = [&](const QString& text) {
        // Waits for one signal more than were seen before this search, which works both when the
        // scan ends later and when the index ends the search inside the click.
        const int before = static_cast<int>(finished.size());
        panel.cbAdvSearchFor()->setText(text);
        panel.btnSearchClick();
        return seen(finished, before + 1);
    };
    ASSERT_TRUE(search("kitten"));
    // The first search was served by the scan. Waiting for the index here makes the next one use
    // it.
    ASSERT_TRUE(seen(ready, 1));
    EXPECT_FALSE(panel.lexicon().findWordId("secret").has_value());
    ASSERT_TRUE(search("kitten"));
    EXPECT_EQ(panel.vstSearch()->noteRowCount(), 1) << "the index knows the open note only";

    // Has to be in place before focusNote(), which leads to the password question for the locked
    // note.
    dialogs.answers = {"pw"};
    form.document()->focusNote(form.document()->book()->notes.FindNoteById(locked->record.NoteId));
    // The gate must have accepted the password before the search is repeated, since that is what
    // changes the answer.
    ASSERT_FALSE(form.document()->gate().remembered().empty());
    ASSERT_TRUE(search("kitten"));
    // The index was built without the locked note and still lacks it, so two rows can come only
    // from a scan. An opened protected note therefore sends the search back to the slower path.
    EXPECT_EQ(panel.vstSearch()->noteRowCount(), 2) << "the scan reads the note now open";
}

}  // namespace
}  // namespace qb::test
