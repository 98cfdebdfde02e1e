/*
 * Checks how typed text becomes search words, and how a note's words are then counted against
 * them. readSearchQuery gives the words in upper case, with a flag that lets the last one match
 * longer words too. NoteWordMatch is made from that query and is fed a note's words one at a time.
 */
#include "search/search_query.h"

#include <gtest/gtest.h>

#include "core/code_page.h"

namespace qb::search {
namespace {

TEST(SearchQuery, ReadsTheWordsTheIndexHoldsAndTheLastAsItIsTyped) {
    using W = std::vector<QueryWord>;
    struct Row {
        std::u16string text;
        W words;
        QueryProblem problem;
    };
    // The last typed word is flagged only if it is kept: 31 letters are too long, so TEA before it
    // stays a whole word. In "cat cat Cat" the repeat is merged, but the last one remains as a
    // start.
    const Row rows[] = {
        {u"  green TEA ", W{{"GREEN", false}, {"TEA", true}}, QueryProblem::None},
        {u"tea, pot!\tkettle", W{{"TEA", false}, {"POT", false}, {"KETTLE", true}},
         QueryProblem::None},
        {u"the cat on", W{{"CAT", false}, {"ON", true}}, QueryProblem::None},
        {u"cat cat Cat", W{{"CAT", false}, {"CAT", true}}, QueryProblem::None},
        {u"caf\u00e9", W{{"CAF\xc9", true}}, QueryProblem::None},
        {u"it's", W{{"IT'S", true}}, QueryProblem::None},  // the apostrophe stays in words
        {u"\u4E00tea", W{{"TEA", true}}, QueryProblem::None},
        {u"t", W{}, QueryProblem::NothingToSearchFor},
        {u"", W{}, QueryProblem::NothingToSearchFor},
        {u"tea " + std::u16string(31, u'x'), W{{"TEA", false}}, QueryProblem::None},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(utf16ToUtf8(row.text));
        const SearchQuery query = readSearchQuery(row.text, 1252);
        EXPECT_EQ(query.problem, row.problem);
        EXPECT_EQ(query.words, row.words);
        EXPECT_EQ(query.codePage, 1252);
    }
}

TEST(SearchQuery, CountsANotesWordsWholeAndAsStarts) {
    const SearchQuery query = readSearchQuery(u"green tea", 1252);
    NoteWordMatch match(query);
    // Greenhouse does not count, since green is not the last word and must be whole; te is shorter
    // than tea.
    for (const char* word : {"Teapot", "green", "TEA", "the", "Greenhouse", "te"})
        match.addWord(word);
    EXPECT_TRUE(match.counts().allFound());
    EXPECT_TRUE(match.counts().allWhole());
    EXPECT_EQ(match.counts().occurrences(), 3);  // green, TEA and Teapot

    NoteWordMatch startsOnly(query);
    startsOnly.addWord("green");
    startsOnly.addWord("teapot");
    EXPECT_TRUE(startsOnly.counts().allFound());
    EXPECT_FALSE(startsOnly.counts().allWhole());

    NoteWordMatch partly(query);
    partly.addWord("teapot");
    partly.addWord("greenhouse");
    EXPECT_FALSE(partly.counts().allFound()) << "only the last word is a start";
}

}  // namespace
}  // namespace qb::search
