#include "search/lexicon_search.h"

#include <gtest/gtest.h>

#include <random>

#include "core/code_page.h"
#include "literal_search_batch.h"
#include "search/note_scores.h"
#include "stored_lexicon.h"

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

// Every search case runs on the lexicon as built and on copies loaded from files of
// either layout: the results must not depend on how the occurrences are stored.
class LexiconSearchTest : public testing::TestWithParam<LexiconStorage> {
protected:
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

TEST_P(LexiconSearchTest, RanksTheWorkedExamples) {
    Lexicon built;
    place(built, 1, "kettle", {12, 30, 31});
    place(built, 2, "green", {5, 40});
    place(built, 2, "tea", {6});
    Lexicon& lexicon = stored(built);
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

TEST_P(LexiconSearchTest, FillsNoteRowsFromTheNoteAndTheFirstWord) {
    Lexicon built;
    place(built, 3, "Kettle", {2});
    place(built, 404, "kettle", {1});
    Lexicon& lexicon = stored(built);
    auto result = LexiconSearch(lexicon, u"kettle", labelOf).value();
    ASSERT_EQ(result.rows.size(), 2u);
    SearchHitRecord expected{3, kNoteRow, 2, 6, u"Note 3", u"", 1, u"kettle", kFoundInContent};
    EXPECT_EQ(result.rows[0].note, expected);
    EXPECT_TRUE(result.rows[0].hitSnippets.empty());
    EXPECT_EQ(result.rows[1].note.noteId, 404);  // a note the book lacks keeps an empty name
    EXPECT_EQ(result.rows[1].note.noteName, u"");
}

TEST_P(LexiconSearchTest, QueriesThatCannotMatchGiveNoRowsOrKeepThePreviousOnes) {
    Lexicon built;
    place(built, 1, "kettle", {1});
    place(built, 1, "boils", {2});
    Lexicon& lexicon = stored(built);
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

TEST_P(LexiconSearchTest, StopsAfterMoreThanFiveThousandRows) {
    Lexicon built;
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

TEST_P(LexiconSearchTest, ScoresAgreeWithTheLiteralBatchOnGeneratedBooks) {
    std::mt19937 random(20261215);
    const char* vocabulary[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot"};
    for (int book = 0; book < 8; ++book) {
        // Half the books are filled in one bulk load, which packs once at the end; some
        // notes come twice and out of order, as ids reused in a book's tree can.
        Lexicon built;
        std::optional<Lexicon::BulkLoad> bulk;
        if (book % 2) bulk.emplace(built);
        const int notes = 1 + static_cast<int>(random() % 25);
        for (int32_t note = 1; note <= notes; ++note) {
            const int32_t noteId = book % 3 ? note : 1 + static_cast<int32_t>(random() % 9);
            const int words = static_cast<int>(random() % 40);
            for (int32_t position = 1; position <= words; ++position)
                built.AddWordOccurrence(noteId, position, vocabulary[random() % 6]);
        }
        if (bulk) bulk->finish();
        Lexicon& lexicon = stored(built);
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
