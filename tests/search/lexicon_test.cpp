/*
 * Tests which words the lexicon takes, how it numbers them and what a bulk load leaves behind.
 * Words go in through `AddWordOccurrence` or `FindOrAddWord`, and two helpers read the tables back
 * with plain SQL, so results are checked against stored rows and not just against the class's own
 * answers. Ids start at 1 and follow the order in which new words arrive, which the expected rows
 * rely on.
 */
#include "search/lexicon.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/code_page.h"
#include "search/lexicon_schema.h"

namespace qb::search {
namespace {

using Occurrence = std::tuple<int64_t, int64_t, int64_t, int64_t>;  // note, word, rele, position

// In note and position order; `id` numbers them by word.
std::vector<Occurrence> occurrences(const Lexicon& lexicon) {
    SqlStatement rows(lexicon.database(),
                      "SELECT NoteId, WordId, ReleType, WrdPosition FROM wordlex "
                      "ORDER BY NoteId, WrdPosition");
    std::vector<Occurrence> result;
    while (rows.step())
        result.emplace_back(rows.columnInt(0), rows.columnInt(1), rows.columnInt(2),
                            rows.columnInt(3));
    return result;
}

// Ordered by id, so the word at index 0 has id 1 as long as no id is skipped.
std::vector<std::string> words(const Lexicon& lexicon) {
    SqlStatement rows(lexicon.database(), "SELECT WordText FROM wordlist ORDER BY id");
    std::vector<std::string> result;
    while (rows.step()) result.push_back(rows.columnText(0));
    return result;
}

TEST(Lexicon, KeepsWordsOfThreeToThirtyBytesThatAreNotStopWords) {
    struct Row {
        std::string word;
        bool kept;
    };
    // The limits count bytes: 3 and 30 are in, 2 and 31 out. Stop words match whole and without
    // regard to case, so `The` is refused while `then` is kept.
    const Row rows[] = {
        {"ab", false},
        {"abc", true},
        {std::string(30, 'x'), true},
        {std::string(31, 'x'), false},
        {"The", false},
        {"YOURE", false},
        {"cat's", true},
        {"then", true},
        {"wh\xE9re", true},
        {"and", false},
        {"Where", false},
        {"its", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.word);
        EXPECT_EQ(isIndexedWord(row.word), row.kept);
    }
}

TEST(Lexicon, StoresOccurrencesWithTheirPositions) {
    Lexicon lexicon;
    // "The cat's bath-towel": The is a stop word but still took position 1.
    int32_t position = 0;
    for (const char* word : {"The", "cat's", "bath", "towel"})
        lexicon.AddWordOccurrence(7, ++position, word);
    lexicon.AddWordOccurrence(7, 5, std::string(31, 'y'));
    // `bath` reuses word id 2 at position 6; the refused 31-byte word leaves a gap at position 5.
    lexicon.AddWordOccurrence(7, 6, "bath");
    EXPECT_EQ(words(lexicon), (std::vector<std::string>{"cat's", "bath", "towel"}));
    EXPECT_EQ(occurrences(lexicon),
              (std::vector<Occurrence>{{7, 1, 0, 2}, {7, 2, 0, 3}, {7, 3, 0, 4}, {7, 2, 0, 6}}));
}

TEST(Lexicon, FindsWordsWithoutRegardToCaseAndKeepsTheFirstSpelling) {
    // Needed first because bytes E9 and C9 are the small and capital form of one letter in code
    // page 1252, and the accented spellings below must share id 2.
    setSystemAnsiCodePage(1252);
    Lexicon lexicon;
    EXPECT_EQ(lexicon.FindOrAddWord("Word"), 1);
    EXPECT_EQ(lexicon.FindOrAddWord("WORD"), 1);
    EXPECT_EQ(lexicon.FindOrAddWord("caf\xE9"), 2);
    EXPECT_EQ(lexicon.FindOrAddWord("CAF\xC9"), 2);
    EXPECT_EQ(lexicon.FindOrAddWord("words"), 3);
    EXPECT_EQ(lexicon.findWordId("wOrD"), 1);
    EXPECT_EQ(lexicon.findWordId("wor"), std::nullopt);
    EXPECT_EQ(words(lexicon), (std::vector<std::string>{"Word", "caf\xE9", "words"}));
    EXPECT_EQ(lexicon.wordCount(), 3);
    EXPECT_EQ(lexicon.occurrenceCount(), 0);
}

TEST(Lexicon, WordsAreBoundNotSplicedIntoSql) {
    Lexicon lexicon;
    const std::string hostile = "x'); DROP TABLE wordlex; --";
    // The text is 27 bytes long, so the cut to 30 leaves it whole and short enough to be indexed.
    // Run as SQL it would drop the occurrence table, and the count below could not be 1.
    lexicon.AddWordOccurrence(1, 1, hostile.substr(0, 30));
    EXPECT_EQ(words(lexicon), std::vector<std::string>{hostile.substr(0, 30)});
    EXPECT_EQ(lexicon.occurrenceCount(), 1);
}

TEST(Lexicon, ABulkLoadCommitsOnFinishAndRollsBackWithout) {
    Lexicon lexicon;
    lexicon.AddWordOccurrence(1, 1, "kept");
    {
        // Leaving the block without `finish` takes back the word and its occurrence. Id 2, given
        // out inside, is free again and goes to `added` in the second load.
        Lexicon::BulkLoad bulk(lexicon);
        lexicon.AddWordOccurrence(1, 2, "dropped");
        EXPECT_EQ(lexicon.FindOrAddWord("DROPPED"), 2);
    }
    EXPECT_EQ(words(lexicon), std::vector<std::string>{"kept"});
    // The table definition has to match the expected one after a rollback as well as after a
    // commit.
    EXPECT_EQ(schemaText(lexicon.database(), "lex"),
              lexicon.expectedSchema(LexiconTable::Occurrences));
    {
        Lexicon::BulkLoad bulk(lexicon);
        lexicon.AddWordOccurrence(2, 1, "Kept");
        lexicon.AddWordOccurrence(2, 2, "added");
        bulk.finish();
    }
    EXPECT_EQ(words(lexicon), (std::vector<std::string>{"kept", "added"}));
    EXPECT_EQ(occurrences(lexicon),
              (std::vector<Occurrence>{{1, 1, 0, 1}, {2, 1, 0, 1}, {2, 2, 0, 2}}));
    EXPECT_EQ(schemaText(lexicon.database(), "lex"),
              lexicon.expectedSchema(LexiconTable::Occurrences));
    EXPECT_EQ(lexicon.findWordId("ADDED"), 2);
}

}  // namespace
}  // namespace qb::search
