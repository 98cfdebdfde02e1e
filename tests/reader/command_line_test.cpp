#include "reader/command_line.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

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

}  // namespace
}  // namespace qb
