/*
 * Checks which stretches of a snippet get marked for a list of search words, ignoring case.
 */
#include "reader/snippet_marks.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

using Marks = std::vector<std::pair<qsizetype, qsizetype>>;

TEST(SnippetMarks, AWordIsMarkedWhereAWordOfTheSnippetStartsWithIt) {
    const struct {
        const char* snippet;
        QStringList words;
        // Each mark is a start and a length, in order of position: in the first snippet "Tables"
        // begins at 14 and four letters are marked.
        Marks marks;
    } cases[] = {
        {"The table and Tables", {"TABL"}, {{4, 4}, {14, 4}}},
        {"a stable table", {"tabl"}, {{9, 4}}},  // not inside "stable"
        {"hot picture, hot", {"hot", "picture"}, {{0, 3}, {4, 7}, {13, 3}}},
        {"catalogue", {"cat", "catalogue"}, {{0, 9}}},  // overlapping marks become one
        {"nothing here", {"owl"}, {}},
        {"", {"owl"}, {}},
        {"words", {""}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.snippet);
        EXPECT_EQ(snippetMarks(QString(c.snippet), c.words), c.marks);
    }
}

}  // namespace
}  // namespace qb
