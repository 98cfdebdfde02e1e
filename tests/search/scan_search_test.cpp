/*
 * Checks the search that walks a note tree and reads contents as it goes. The tests fill a
 * NoteTree, hand it to ScanSearch with a password gate and fake readers, then compare note rows,
 * hit snippets and counts. The later ones pass a list of readers and a CountingObserver, which is
 * told of the notes one by one and may end the scan. The last test expects two readers to report
 * the same as one.
 */
#include "search/scan_search.h"

#include <gtest/gtest.h>

#include "fake_content_reader.h"

namespace qb::search {
namespace {

TEST(ScanSearch, SnippetsAreFiftyCharactersOnOneLine) {
    const std::u16string text = u"tea, teapot\r\nand more tea" + std::u16string(60, u'x');
    EXPECT_EQ(snippetAt(u"tea, teapot", 1), u"tea, teapot...");
    // Positions count from 1, so 6 is the t of teapot. The fifty characters are taken before line
    // breaks are folded: 20 up to the end of the last tea, CR and LF included, and 30 of the x. CR
    // LF then becomes one space, which leaves 49 between the dots.
    EXPECT_EQ(snippetAt(text, 6),
              u"..." + (u"teapot and more tea" + std::u16string(30, u'x')) + u"...");
    EXPECT_EQ(snippetAt(u"a tea  ", 3), u"...tea...");
    // Position 2 is the CR after x; the breaks before and after the word are trimmed away instead
    // of becoming spaces.
    EXPECT_EQ(snippetAt(u"x\r\n\r\ntea\r\n", 2), u"...tea...");
}

TEST(ScanSearch, FindsNotesByTheWordsOfTheirNamesAndContents) {
    NoteTree tree;
    NotePasswordGate passwords;
    FakeContentReader reader;
    NoteNode* book = addNote(tree, nullptr, 1, u"Tea notes", nkNotebook);
    addNote(tree, book, 2, u"Brewing", nkRichText, "tea, teapot\r\nand more tea");
    NoteNode* texts = addNote(tree, book, 3, u"Texts", nkDoodle);
    texts->record.changeRare().Description = u"about tea";
    texts->record.changeRare().ExtraText2 = u"tea";
    addNote(tree, nullptr, 4, u"Steam", nkRichText, "Steam tea");
    addNote(tree, nullptr, 5, u"tea", nkOther);
    NoteNode* locked = addNote(tree, nullptr, 6, u"Locked tea", nkRichText, "tea");
    locked->record.changeRare().Password = ScramblePassword("secret");
    // Instead holds the letters tea in the middle of a word, so this note must give no row.
    addNote(tree, nullptr, 7, u"Chelsea", nkRichText, "Instead");

    auto result = ScanSearch(tree, passwords, reader, u" tea ");
    ASSERT_TRUE(result.ok());
    const auto& rows = result.value().rows;
    ASSERT_EQ(rows.size(), 3u) << "texts a person cannot see are not searched";

    EXPECT_EQ(rows[0].note,
              (SearchHitRecord{1, kNoteRow, 1, 101, u"Tea notes", u"", 1, u"tea", kFoundInName}));
    EXPECT_TRUE(rows[0].hitSnippets.empty());

    // Ranking 3 counts tea, teapot and the second tea, as the last word of a query also matches
    // longer words that begin with it.
    EXPECT_EQ(rows[1].note,
              (SearchHitRecord{2, kNoteRow, 3, 102, u"Brewing", u"", 1, u"tea", kFoundInContent}));
    ASSERT_EQ(rows[1].hitSnippets.size(), 3u);
    EXPECT_EQ(rows[1].hitSnippets[0], u"tea, teapot and more tea...");
    EXPECT_EQ(rows[1].hitSnippets[1], u"...teapot and more tea...");
    EXPECT_EQ(rows[1].hitSnippets[2], u"...tea...");
    // hitRecord takes a zero-based index while the record counts from 1, so index 2 gives ordinal
    // 3. The hit row carries the snippet and ranking 0; the note row has the ranking and an empty
    // snippet.
    SearchHitRecord third{2, kHitRow, 0, 102, u"Brewing", u"...tea...", 3, u"tea", kFoundInContent};
    EXPECT_EQ(hitRecord(rows[1], 2), third);

    // "tea" inside "Steam" is no hit, the word after it is.
    EXPECT_EQ(rows[2].note.noteId, 4);
    ASSERT_EQ(rows[2].hitSnippets.size(), 1u);
    EXPECT_EQ(rows[2].hitSnippets[0], u"...tea...");
    EXPECT_EQ(result.value().resultCount, 3);  // the note rows the list shows
}

TEST(ScanSearch, AProtectedNoteIsSearchedOnlyWithTheRememberedPassword) {
    NoteTree tree;
    FakeContentReader reader;
    NoteNode* locked = addNote(tree, nullptr, 6, u"Locked", nkRichText, "tea");
    locked->record.changeRare().Password = ScramblePassword("secret");
    NotePasswordGate passwords;
    EXPECT_TRUE(ScanSearch(tree, passwords, reader, u"tea").value().rows.empty());
    // The locked note is passed over before its content is read.
    EXPECT_EQ(reader.loads, 0);
    // The same gate has to serve both scans, because it is what remembers that the password was
    // given.
    ASSERT_TRUE(
        passwords.CheckNotePassword(locked, false, [] { return std::string("secret"); }, {}));
    EXPECT_EQ(ScanSearch(tree, passwords, reader, u"tea").value().rows.size(), 1u);
}

TEST(ScanSearch, StopsAfterOneHundredAndOneHitRows) {
    NoteTree tree;
    NotePasswordGate passwords;
    FakeContentReader reader;
    std::string content;
    // Gives 300 hits, two in each of 150 repeats. The ranking below still counts all of them,
    // though the snippets stop at 101.
    for (int i = 0; i < 150; ++i) content += "green tea ";
    addNote(tree, nullptr, 1, u"Many", nkRichText, content);
    auto result = ScanSearch(tree, passwords, reader, u"tea green").value();
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0].hitSnippets.size(), 101u);
    EXPECT_EQ(result.rows[0].note.ranking, 300);
    EXPECT_EQ(result.resultCount, 1);
    EXPECT_EQ(result.rows[0].note.searchText, u"tea\r\ngreen");
    EXPECT_EQ(hitRecord(result.rows[0], 100).ordinal, 101);
    // Hits follow the text, whichever word they are.
    EXPECT_EQ(result.rows[0].hitSnippets[0].substr(0, 10), u"green tea ");
    // The first hit opens the text and gets no leading dots. The second starts further in and
    // does, so tea comes second though the query names it first.
    EXPECT_EQ(result.rows[0].hitSnippets[1].substr(0, 10), u"...tea gre");
}

// Most texts are upper-cased character by character where they lie; one with a
// character the code page lacks goes through the bytes whole, and its hits start where
// the words do all the same.
TEST(ScanSearch, HitRowsStartWhereTheWordsDoWhateverTheCharacters) {
    struct Row {
        int codePage;
        std::string content;  // UTF-8
        std::vector<std::u16string> snippets;
    };
    // Snippets show the note's own characters, so U+4E2D appears even where the search saw a
    // question mark. In the first row the first of the four closing dots is the content's own full
    // stop.
    const Row rows[] = {
        {1252, "Caf\xC3\xA9 TEA, tea.", {u"...TEA, tea....", u"...tea...."}},
        // 1252 lacks U+4E2D: it becomes '?', which separates words.
        {1252, "tea \xE4\xB8\xADtea", {u"tea \u4E2Dtea...", u"...tea..."}},
        {1252, "\xE4\xB8\xAD tea", {u"...tea..."}},
        // 932 holds it, as a letter of the word.
        {932, "Tea \xE4\xB8\xADtea", {u"Tea \u4E2Dtea..."}},
        {932, "TEA tea", {u"TEA tea...", u"...tea..."}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.content);
        setSystemAnsiCodePage(row.codePage);
        NoteTree tree;
        NotePasswordGate passwords;
        FakeContentReader reader;
        addNote(tree, nullptr, 1, u"Note", nkRichText, row.content);
        auto result = ScanSearch(tree, passwords, reader, u"tea");
        ASSERT_TRUE(result.ok());
        ASSERT_EQ(result.value().rows.size(), 1u);
        const HitSnippets& found = result.value().rows[0].hitSnippets;
        ASSERT_EQ(found.size(), row.snippets.size());
        for (size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i], row.snippets[i]);
    }
    // Puts 1252 back, as the setting outlives this test.
    setSystemAnsiCodePage(1252);
}

TEST(ScanSearch, ContentThatDoesNotLoadEndsTheSearchWithTheError) {
    NoteTree tree;
    NotePasswordGate passwords;
    FakeContentReader reader;
    addNote(tree, nullptr, 1, u"Bad", nkRichText, "!fail");
    auto result = ScanSearch(tree, passwords, reader, u"tea");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().detail(), "bad content");
}

}  // namespace
}  // namespace qb::search

namespace qb::search {
namespace {

// Stops after a number of notes and records what it was told, keeping the rows.
class CountingObserver : public ScanObserver {
public:
    explicit CountingObserver(size_t stopAfter) : stopAfter_(stopAfter) {}
    bool noteSearched(size_t visited, size_t total, SearchRow* row) override {
        // The id is taken before the row is moved out below. A note without a match comes with a
        // null row and is recorded as id 0.
        seen.push_back({visited, total, row ? row->note.noteId : 0});
        if (row) rows.push_back(std::move(*row));
        // With a limit of 3 the calls for the first two notes answer true and the third answers
        // false, so the note that reaches the limit is still recorded.
        return visited < stopAfter_;
    }
    struct Seen {
        size_t visited, total;
        int32_t noteId;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    std::vector<SearchRow> rows;

private:
    size_t stopAfter_;
};

TEST(ScanSearch, ObserverSeesEveryNoteAndCanStopTheSearch) {
    NoteTree tree;
    NotePasswordGate passwords;
    FakeContentReader reader;
    NoteNode* parent = addNote(tree, nullptr, 1, u"Cats", nkNotebook);
    addNote(tree, parent, 2, u"Dogs", nkRichText, "no match here");
    addNote(tree, nullptr, 3, u"More", nkRichText, "cats, cats");
    addNote(tree, nullptr, 4, u"Last", nkRichText, "cats");

    NoteContentReader* const readers[] = {&reader};
    CountingObserver all(100);
    auto whole = ScanSearch(tree, passwords, readers, u"cats", all);
    ASSERT_TRUE(whole.ok());
    using S = CountingObserver::Seen;
    EXPECT_EQ(all.seen, (std::vector<S>{{1, 4, 1}, {2, 4, 0}, {3, 4, 3}, {4, 4, 4}}));
    EXPECT_EQ(whole.value(), 3);
    // A reader of its own keeps this extra scan out of the load count checked at the end.
    FakeContentReader otherReader;
    EXPECT_EQ(all.rows, ScanSearch(tree, passwords, otherReader, u"cats").value().rows)
        << "the observer is handed the rows the search without one answers";

    CountingObserver stopping(3);
    auto part = ScanSearch(tree, passwords, readers, u"cats", stopping);
    ASSERT_TRUE(part.ok());
    EXPECT_EQ(stopping.seen.size(), 3u);
    ASSERT_EQ(stopping.rows.size(), 2u);
    EXPECT_EQ(stopping.rows.back().note.noteId, 3);
    EXPECT_EQ(part.value(), 2) << "the count is that of the rows reported";
    // A note is read once, for its words and its snippets alike.
    EXPECT_EQ(reader.loads, 3 + 2) << "the last note was not read after the stop";
}

}  // namespace
}  // namespace qb::search

namespace qb::search {
namespace {

struct ScanRun {
    Result<int32_t> result;
    std::vector<CountingObserver::Seen> seen;
    std::vector<SearchRow> rows;
};

// Searches for "cats" on one thread per reader.
ScanRun searchOnThreads(const NoteTree& tree, size_t threads, size_t stopAfter) {
    NotePasswordGate passwords;
    std::vector<FakeContentReader> readers(threads);
    std::vector<NoteContentReader*> pointers;
    for (auto& reader : readers) pointers.push_back(&reader);
    CountingObserver observer(stopAfter);
    auto result = ScanSearch(tree, passwords, pointers, u"cats", observer);
    return {std::move(result), observer.seen, std::move(observer.rows)};
}

TEST(ScanSearch, TwoThreadsReportWhatOneThreadReportsInTreeOrder) {
    NoteTree tree;
    // Names match at multiples of 5 and contents at multiples of 3, so 28 of the 60 notes give a
    // row (20 + 12 - 4). The filler grows from 40 to 2400 characters, which gives the threads
    // unequal work.
    for (int32_t id = 1; id <= 60; ++id)
        addNote(tree, nullptr, id, id % 5 ? u"Dogs" : u"cats", nkRichText,
                id % 3 ? std::string(id * 40, 'x') : "cats and " + std::string(id * 40, 'y'));
    NoteNode* bad = addNote(tree, nullptr, 61, u"Bad", nkRichText, "!fail");
    addNote(tree, nullptr, 62, u"After", nkRichText, "cats");

    const ScanRun failingOne = searchOnThreads(tree, 1, 1000);
    const ScanRun failingTwo = searchOnThreads(tree, 2, 1000);
    ASSERT_FALSE(failingTwo.result.ok());
    EXPECT_EQ(failingTwo.result.error().detail(), "bad content");
    EXPECT_EQ(failingTwo.seen.size(), 60u) << "the notes before the bad one are reported";
    EXPECT_EQ(failingTwo.seen, failingOne.seen);

    // Makes note 61 readable but without a match, so that the runs below end by the limit or at
    // the last note.
    bad->record.ContentStream.assign(3, 'z');
    for (size_t stopAfter : {size_t{1}, size_t{17}, size_t{1000}}) {
        SCOPED_TRACE(stopAfter);
        const ScanRun one = searchOnThreads(tree, 1, stopAfter);
        const ScanRun two = searchOnThreads(tree, 2, stopAfter);
        ASSERT_TRUE(one.result.ok() && two.result.ok());
        EXPECT_EQ(two.rows, one.rows);
        EXPECT_EQ(two.result.value(), one.result.value());
        EXPECT_EQ(two.seen, one.seen);
        EXPECT_EQ(two.seen.size(), std::min<size_t>(stopAfter, 62));
    }
}

}  // namespace
}  // namespace qb::search
