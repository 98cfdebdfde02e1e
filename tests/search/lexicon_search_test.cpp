#include "search/lexicon_search.h"

#include <gtest/gtest.h>

#include <random>

#include "core/code_page.h"
#include "literal_search_batch.h"
#include "search/note_scores.h"

namespace qb::search {
namespace {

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

std::vector<int32_t> rankings(const SearchResult& result) {
    std::vector<int32_t> values;
    for (const auto& row : result.rows) values.push_back(row.note.ranking);
    return values;
}

TEST(LexiconSearch, RanksTheWorkedExamples) {
    Lexicon lexicon;
    place(lexicon, 1, "kettle", {12, 30, 31});
    place(lexicon, 2, "green", {5, 40});
    place(lexicon, 2, "tea", {6});
    struct Row {
        std::u16string query;
        std::vector<int32_t> rankings;
    };
    const Row rows[] = {
        {u"kettle", {36}},     // 3 occurrences x first position 12
        {u"green tea", {2}},   // sm 2, cg 5 - 6 = -1
        {u"tea green", {68}},  // sm 2, cg 6 - 40 = -34
        {u"TEA Green", {68}},  // without regard to case
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(utf16ToUtf8(row.query));
        auto result = LexiconSearch(lexicon, row.query, labelOf).value();
        EXPECT_TRUE(result.replacesRows);
        EXPECT_EQ(rankings(result), row.rankings);
        EXPECT_EQ(result.resultCount, static_cast<int32_t>(row.rankings.size()));
    }
}

TEST(LexiconSearch, FillsNoteRowsFromTheNoteAndTheFirstWord) {
    Lexicon lexicon;
    place(lexicon, 3, "Kettle", {2});
    place(lexicon, 404, "kettle", {1});
    auto result = LexiconSearch(lexicon, u"kettle", labelOf).value();
    ASSERT_EQ(result.rows.size(), 2u);
    SearchHitRecord expected{3, kNoteRow, 2, 6, u"Note 3", u"", 1, u"kettle", kFoundInContent};
    EXPECT_EQ(result.rows[0].note, expected);
    EXPECT_TRUE(result.rows[0].hits.empty());
    EXPECT_EQ(result.rows[1].note.noteId, 404);  // a note the book lacks keeps an empty name
    EXPECT_EQ(result.rows[1].note.noteName, u"");
}

TEST(LexiconSearch, QueriesThatCannotMatchGiveNoRowsOrKeepThePreviousOnes) {
    Lexicon lexicon;
    place(lexicon, 1, "kettle", {1});
    place(lexicon, 1, "boils", {2});
    struct Row {
        std::u16string query;
        bool replacesRows;
    };
    const Row rows[] = {
        {u"kettle the", true},            // stop word
        {u"kettle on", true},             // two letters
        {u"kettle  boils", true},         // empty middle word
        {u"kettle teapot", true},         // unknown word
        {u"   ", true},                   // no word at all
        {u"a b c d e f g h i j", false},  // ten words: nothing changes
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(utf16ToUtf8(row.query));
        auto result = LexiconSearch(lexicon, row.query, labelOf).value();
        EXPECT_EQ(result.replacesRows, row.replacesRows);
        EXPECT_TRUE(result.rows.empty());
        EXPECT_EQ(result.resultCount, 0);
    }
    EXPECT_EQ(LexiconSearch(lexicon, u"a b c d e f g h kettle", labelOf).value().rows.size(), 0u);
    EXPECT_EQ(
        LexiconSearch(lexicon, u"kettle kettle boils boils kettle", labelOf).value().rows.size(),
        1u);
}

TEST(LexiconSearch, StopsAfterMoreThanFiveThousandRows) {
    Lexicon lexicon;
    for (int32_t note = 1; note <= 6000; ++note) place(lexicon, note, "common", {1});
    place(lexicon, 0, "common", {1});  // note ids below 1 never make rows
    auto result = LexiconSearch(lexicon, u"common", labelOf).value();
    EXPECT_EQ(result.rows.size(), 5001u);
    EXPECT_EQ(result.resultCount, 5001);
    EXPECT_EQ(result.rows.front().note.noteId, 1);
}

TEST(LexiconSearch, AnSqlFailureIsReportedForThePageView) {
    Lexicon lexicon;
    place(lexicon, 1, "kettle", {1});
    execSql(lexicon.database(), "DROP TABLE wordnote");
    auto result = LexiconSearch(lexicon, u"kettle", labelOf);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code(), ErrorCode::Inconsistent);
    const SqlFailure failure = splitSqlError(result.error());
    EXPECT_NE(failure.sql.find("FROM wordnote"), std::string::npos) << failure.sql;
    EXPECT_EQ(failure.message, "no such table: wordnote");
}

TEST(NoteScores, RankingIsTheAbsoluteValueOfTheWrapped32BitProduct) {
    EXPECT_EQ(rankingOf(2, -34), 68);
    EXPECT_EQ(rankingOf(3, 12), 36);
    EXPECT_EQ(rankingOf(65536, 65536), 0);
    EXPECT_EQ(rankingOf(0x10000, 0x8000), INT32_MIN);  // -2^31 has no positive twin
    EXPECT_EQ(rankingOf(0x100000003LL, 5), 15);        // sm counts modulo 2^32
}

TEST(NoteScores, AgreeWithTheLiteralBatchOnGeneratedBooks) {
    std::mt19937 random(20261215);
    const char* vocabulary[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot"};
    for (int book = 0; book < 8; ++book) {
        // Half the books are filled in one bulk load, which summarises once at the end.
        Lexicon lexicon;
        std::optional<Lexicon::BulkLoad> bulk;
        if (book % 2) bulk.emplace(lexicon);
        const int notes = 1 + static_cast<int>(random() % 25);
        for (int32_t note = 1; note <= notes; ++note) {
            const int words = static_cast<int>(random() % 40);
            for (int32_t position = 1; position <= words; ++position)
                lexicon.AddWordOccurrence(note, position, vocabulary[random() % 6]);
        }
        if (bulk) bulk->finish();
        for (int query = 0; query < 40; ++query) {
            std::vector<int64_t> ids(1 + random() % 4);
            for (auto& id : ids) id = 1 + static_cast<int64_t>(random() % 7);  // 7: unknown
            SCOPED_TRACE(testing::Message() << "book " << book << " query " << query);
            EXPECT_EQ(scoreNotes(lexicon.database(), ids),
                      literalScoreNotes(lexicon.database(), ids));
        }
    }
}

}  // namespace
}  // namespace qb::search
