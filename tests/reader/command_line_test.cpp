/*
 * Checks how start arguments become a command and a book, without opening a window or a file. A
 * full argument list yields at most one deferred command, while a single word handed over always
 * yields one, a note name or a search. The book is picked separately from the same kind of list,
 * with the test for existing files passed in. Each test walks a table and traces the row, so a
 * failure names its input.
 */
#include "reader/command_line.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

// A switch without a value, or with an empty one, is passed over: "-goto", "", "-id", "3" gives Id
// 3. Switches match only in lower case.
TEST(CommandLine, OnlyTheFirstCompleteCommandActs) {
    struct Case {
        QStringList arguments;
        DeferredCommand::Kind kind;
        const char* value;
    } cases[] = {
        {{"book.qbp", "-goto", "Intro", "-search", "word"}, DeferredCommand::Goto, "Intro"},
        {{"-id", "12"}, DeferredCommand::Id, "12"},
        {{"-search", "word"}, DeferredCommand::Search, "word"},
        {{"book.qbp", "-search"}, DeferredCommand::None, ""},
        {{"-goto", "", "-id", "3"}, DeferredCommand::Id, "3"},
        {{"-GOTO", "Intro"}, DeferredCommand::None, ""},
        {{}, DeferredCommand::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const DeferredCommand command = deferredCommandOf(c.arguments);
        EXPECT_EQ(command.kind, c.kind);
        EXPECT_EQ(command.value, c.value);
    }
    EXPECT_TRUE(HasSwitch({"a.qbp", "-x", "-canexe"}, "-canexe"));
    EXPECT_FALSE(HasSwitch({"-CANEXE"}, "-canexe"));
}

// Every "-search" is cut out and the rest is joined, so "a-searchb-search" searches for "ab".
TEST(CommandLine, AHandedOverWordIsANoteNameUnlessItHoldsSearch) {
    struct Case {
        const char* word;
        DeferredCommand::Kind kind;
        const char* value;
    } cases[] = {
        {"Intro", DeferredCommand::Goto, "Intro"},
        {"", DeferredCommand::Goto, ""},  // a start with only a book file name
        {"-searchword", DeferredCommand::Search, "word"},
        {"a-searchb-search", DeferredCommand::Search, "ab"},
        {"-search", DeferredCommand::Search, ""},
        {"-SEARCHword", DeferredCommand::Goto, "-SEARCHword"},
        {"-id", DeferredCommand::Goto, "-id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const DeferredCommand command = handOverCommandOf(c.word);
        EXPECT_EQ(command.kind, c.kind);
        EXPECT_EQ(command.value, c.value);
    }
}

// A first argument that is no switch wins even if missing. Otherwise an existing file is
// preferred, then the first missing one.
TEST(CommandLine, TheBookIsFoundBehindSwitches) {
    const QStringList existing{"book.qbp", "other.qbp"};
    auto exists = [&](const QString& path) { return existing.contains(path); };
    struct Case {
        QStringList arguments;
        const char* book;
    } cases[] = {
        {{"book.qbp", "-nosplash"}, "book.qbp"},
        {{"missing.qbp", "book.qbp"}, "missing.qbp"},  // the first argument, to be reported
        {{"-nosplash", "book.qbp"}, "book.qbp"},
        {{"-goto", "other.qbp", "book.qbp"}, "book.qbp"},  // a switch's value is no book
        {{"-nosplash", "missing.qbp", "other.qbp"}, "other.qbp"},
        {{"-nosplash", "missing.qbp"}, "missing.qbp"},
        {{"-id", "3", "-nosplash"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(bookArgumentOf(c.arguments, exists), c.book);
    }
}

}  // namespace
}  // namespace qb
