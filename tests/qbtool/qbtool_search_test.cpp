// qbtool search as a user runs it: every hit row names its note and the search text, as
// the note row above it does.
#include <gtest/gtest.h>

#include <string>

#include "book/book_fixtures.h"
#include "qbtool_books.h"
#include "qbtool_run.h"

namespace qb {
namespace {

using test::runQbtool;
using test::ToolRun;

// The scan finds "tea", "more" and "tea" in "tea and more tea", so the note row ranks 3 and has
// three children, numbered 1 to 3. The two words given come back as one search text with a line
// break between them.
TEST(QbtoolSearch, HitRowsShowTheirNotesNameAndSearchText) {
    Book book = test::permissiveBook();
    BookWriter writer(book);
    TNoteRecord note = test::note(1, nkRichText, u"Brewing notes");
    note.ContentFormat = kContentRtf;
    const std::string rtf = "{\\rtf1\\ansi tea and more tea\\par}";
    note.ContentStream.assign(rtf.begin(), rtf.end());
    writer.addNote(note, 0);
    const std::string path = test::writeTemp("qbtool-search-book.qbp", writer.bookFile()).string();

    // Only the snippet and the ordinal differ between the hit rows. The snippet goes into the JSON
    // unescaped, so it must hold no quotes or backslashes.
    const auto hit = [](const char* snippet, int ordinal) {
        return std::string(R"({"noteId":1,"rowKind":1,"ranking":0,"name":"Brewing notes",)") +
               R"("snippet":")" + snippet + R"(","ordinal":)" + std::to_string(ordinal) +
               R"(,"searchText":"tea\r\nmore","foundIn":4,"children":[]})";
    };
    ToolRun json = runQbtool("search --scan --json " + path + " tea more");
    EXPECT_EQ(json.exitCode, 0) << json.err;
    // Each snippet starts at its own hit, so only the first, at the start of the note, has no
    // leading dots.
    EXPECT_EQ(json.out,
              R"({"search":"scan","resultCount":1,"rows":[{"noteId":1,"rowKind":0,"ranking":3,)"
              R"("name":"Brewing notes","snippet":"","ordinal":1,"searchText":"tea\r\nmore",)"
              R"("foundIn":4,"children":[)" +
                  hit("tea and more tea...", 1) + "," + hit("...more tea...", 2) + "," +
                  hit("...tea...", 3) + R"(]}],"diagnostics":[]})" + "\n");

    ToolRun text = runQbtool("search --scan " + path + " tea more");
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out,
              "scan search, 1 results\n"
              "Brewing notes  [id 1, ranking 3, found in content]\n"
              "  1: tea and more tea...\n"
              "  2: ...more tea...\n"
              "  3: ...tea...\n");

    // A search of punctuation alone still exits with 0 and prints a normal empty result. The
    // explanation goes to the error stream, so a program reading the output is not disturbed by
    // it.
    ToolRun nothing = runQbtool("search --scan " + path + " '!!! ?'");
    EXPECT_EQ(nothing.exitCode, 0) << nothing.err;
    EXPECT_EQ(nothing.out, "scan search, 0 results\n");
    EXPECT_NE(nothing.err.find("nothing to search for"), std::string::npos) << nothing.err;
}

}  // namespace
}  // namespace qb
