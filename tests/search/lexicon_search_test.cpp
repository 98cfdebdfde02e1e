/*
 * Runs `LexiconSearch` and the prefix lookup on small lexicons whose words and positions are
 * placed by hand, so that rankings can be counted from the test itself. A test builds its lexicon,
 * passes it through `stored` and searches the one that returns. The suite is parameterized, so
 * each test repeats for three storage forms with the same expected values.
 */
#include "search/lexicon_search.h"

#include <gtest/gtest.h>

#include "core/code_page.h"
#include "stored_lexicon.h"

namespace qb::search {
namespace {

// Supplies labels without a book: note 404 has none, other notes get their last digit in the name
// and twice their id as the number, so note 3 gives "Note 3" and 6.
std::optional<NoteLabel> labelOf(int32_t noteId) {
    if (noteId == 404) return std::nullopt;
    return NoteLabel{u"Note " + std::u16string(1, static_cast<char16_t>(u'0' + noteId % 10)),
                     noteId * 2};
}

// Places `word` at the given positions of a note.
void place(Lexicon& lexicon, int32_t noteId, const char* word,
           std::initializer_list<int32_t> positions) {
    for (int32_t position : positions) lexicon.AddWordOccurrence(noteId, position, word);
}

// Keeps the row order, so comparing the list checks the order of the results as well as their
// rankings.
std::vector<int32_t> rankings(const SearchResult& result) {
    std::vector<int32_t> values;
    for (const auto& row : result.rows) values.push_back(row.note.ranking);
    return values;
}

// Every search case runs on the lexicon as built and on copies loaded from files of
// either layout: the results must not depend on how the occurrences are stored.
class LexiconSearchTest : public testing::TestWithParam<LexiconStorage> {
protected:
    // The fixture holds the shared pointer, so a loaded copy outlives this call. A second call
    // replaces it, and the earlier reference must then no longer be used.
    Lexicon& stored(Lexicon& built) {
        stored_ = storedLexicon(built, GetParam());
        return *stored_;
    }

private:
    std::shared_ptr<Lexicon> stored_;
};

INSTANTIATE_TEST_SUITE_P(EachStorage, LexiconSearchTest,
                         testing::Values(LexiconStorage::Built, LexiconStorage::PackedFiles,
                                         LexiconStorage::RowFiles),
                         storageName);

TEST_P(LexiconSearchTest, RanksByOccurrencesAndFindsTheLastWordAsAStart) {
    Lexicon built;
    place(built, 1, "kettle", {12, 30, 31});
    place(built, 2, "green", {5, 40});
    place(built, 2, "tea", {6});
    place(built, 3, "kettles", {1});
    place(built, 3, "teapot", {2});
    Lexicon& lexicon = stored(built);
    struct Row {
        std::u16string query;
        std::vector<int32_t> rankings;
        std::vector<bool> wholeWords;
    };
    // Rankings add up the occurrences of the words: `green tea` gives note 2 two for `green` and
    // one for `tea`, 3 in all. The last word also matches as a start, so `kettles tea` finds note
    // 3 through `teapot` with 1 + 1 = 2, and the row does not count as whole words.
    const Row rows[] = {
        {u"kettle", {3, 1}, {true, false}},  // "kettles" starts with the last word
        {u"kettle.", {3, 1}, {true, false}},
        {u"kett", {3, 1}, {false, false}},
        {u"green tea", {3}, {true}},
        {u"TEA Green", {3}, {true}},
        {u"tea", {1, 1}, {true, false}},
        {u"kettles tea", {2}, {false}},  // a whole word before the last
        {u"ke", {3, 1}, {false, false}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(utf16ToUtf8(row.query));
        auto result = LexiconSearch(lexicon, row.query, labelOf).value();
        EXPECT_EQ(result.problem, QueryProblem::None);
        EXPECT_EQ(rankings(result), row.rankings);
        std::vector<bool> whole;
        for (const auto& found : result.rows) whole.push_back(found.note.wholeWords);
        EXPECT_EQ(whole, row.wholeWords);
        EXPECT_EQ(result.resultCount, static_cast<int32_t>(row.rankings.size()));
    }
}

TEST_P(LexiconSearchTest, APrefixIsOneRangeOfTheWordsWhateverItsLastByte) {
    Lexicon built;
    // Around the bounds the range steps to: '_' and '`' lie between the capitals and the
    // small letters, '{' follows 'z', and a small letter compares as its capital.
    for (const char* word : {"ab_x", "ab`x", "abzz", "ab{x", "aca",
                             "ab\xff"
                             "x",
                             "ab\xdfx"})
        place(built, 1, word, {1});
    // Ids follow the order of placing: `aca` is 5, and `abz`, placed last, is 8.
    place(built, 2, "abz", {1});
    Lexicon& lexicon = stored(built);
    const auto ids = [&](std::string_view prefix) {
        std::vector<int64_t> found;
        for (const WordMatch& word : lexicon.findWordsStartingWith(prefix))
            found.push_back(word.id);
        // The order of the matches is no part of the check, so the ids are sorted before
        // comparing.
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(ids("AB"), (std::vector<int64_t>{1, 2, 3, 4, 6, 7, 8}));
    // Takes `abzz` and `abz` but not `ab{x`, though `{` is the byte right after `z`: the range has
    // to end before it.
    EXPECT_EQ(ids("abz"), (std::vector<int64_t>{3, 8}));
    EXPECT_EQ(ids("ab_"), (std::vector<int64_t>{1}));
    EXPECT_EQ(ids("ab`"), (std::vector<int64_t>{2}));
    EXPECT_EQ(ids("ab\xff"), (std::vector<int64_t>{6}));
    // Nothing but longer texts lies above the largest capitals: a range without an end.
    EXPECT_EQ(ids("\xf7\xf7"), (std::vector<int64_t>{}));
    const auto abz = lexicon.findWordsStartingWith("ABZ");
    ASSERT_EQ(abz.size(), 2u);
    EXPECT_EQ(abz[0].whole + abz[1].whole, 1) << "only \"abz\" itself is the whole word";
}

TEST_P(LexiconSearchTest, FillsNoteRowsFromTheNoteAndTheFirstWord) {
    Lexicon built;
    place(built, 3, "Kettle", {2});
    place(built, 404, "kettle", {1});
    Lexicon& lexicon = stored(built);
    auto result = LexiconSearch(lexicon, u"kettle", labelOf).value();
    ASSERT_EQ(result.rows.size(), 2u);
    // `labelOf` supplies 6 and "Note 3"; the word comes back in capitals, neither as it was placed
    // nor as the query spells it.
    SearchHitRecord expected{3, kNoteRow, 1, 6, u"Note 3", u"", 1, u"KETTLE", kFoundInContent};
    EXPECT_EQ(result.rows[0].note, expected);
    EXPECT_TRUE(result.rows[0].hitSnippets.empty());
    EXPECT_EQ(result.rows[1].note.noteId, 404);  // a note the book lacks keeps an empty name
    EXPECT_EQ(result.rows[1].note.noteName, u"");
}

TEST_P(LexiconSearchTest, WordsTheIndexNeverHoldsAreLeftOut) {
    Lexicon built;
    place(built, 1, "kettle", {1});
    place(built, 1, "boils", {2});
    Lexicon& lexicon = stored(built);
    struct Row {
        std::u16string query;
        size_t rows;
        QueryProblem problem;
    };
    // A stop word or short word before the last is dropped, but the last is looked up as a start:
    // `kettle the` keeps `the` and finds nothing, as neither indexed word begins with it. Such a
    // miss is no problem of the query; `NothingToSearchFor` is expected for the blanks and the ten
    // single letters.
    const Row rows[] = {
        {u"the kettle", 1, QueryProblem::None},     // stop word
        {u"on kettle", 1, QueryProblem::None},      // two letters
        {u"kettle  boils", 1, QueryProblem::None},  // two spaces
        {u"kettle the", 0, QueryProblem::None},     // the last word starts no word
        {u"kettle teapot", 0, QueryProblem::None},  // unknown word
        {u"kettle kettle boils boils kettle", 1, QueryProblem::None},
        {u"   ", 0, QueryProblem::NothingToSearchFor},
        {u"a b c d e f g h i j", 0, QueryProblem::NothingToSearchFor},
        {u"a b c d e f g h kettle", 1, QueryProblem::None},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(utf16ToUtf8(row.query));
        auto result = LexiconSearch(lexicon, row.query, labelOf).value();
        EXPECT_EQ(result.problem, row.problem);
        EXPECT_EQ(result.rows.size(), row.rows);
        EXPECT_EQ(result.resultCount, static_cast<int32_t>(row.rows));
    }
}

TEST_P(LexiconSearchTest, StopsAfterMoreThanFiveThousandRows) {
    Lexicon built;
    // One occurrence per note makes the rankings equal. The result stops at 5001, the first count
    // above 5000, and although note 0 holds the word too, the first row is note 1.
    for (int32_t note = 1; note <= 6000; ++note) place(built, note, "common", {1});
    place(built, 0, "common", {1});  // note ids below 1 never make rows
    Lexicon& lexicon = stored(built);
    auto result = LexiconSearch(lexicon, u"common", labelOf).value();
    EXPECT_EQ(result.rows.size(), 5001u);
    EXPECT_EQ(result.resultCount, 5001);
    EXPECT_EQ(result.rows.front().note.noteId, 1);
}

TEST_P(LexiconSearchTest, AnSqlFailureIsReportedForThePageView) {
    Lexicon built;
    place(built, 1, "kettle", {1});
    Lexicon& lexicon = stored(built);
    // Removes a table the search reads, so its SQL fails at run time. The error must come back in
    // the result and split into the statement and SQLite's own message.
    execSql(lexicon.database(), "DROP TABLE wordnote");
    auto result = LexiconSearch(lexicon, u"kettle", labelOf);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code(), ErrorCode::Inconsistent);
    const SqlFailure failure = splitSqlError(result.error());
    EXPECT_NE(failure.sql.find("FROM wordnote"), std::string::npos) << failure.sql;
    EXPECT_EQ(failure.message, "no such table: wordnote");
}

}  // namespace
}  // namespace qb::search
