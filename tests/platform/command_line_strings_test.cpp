/*
 * Checks how a command line held in one string is split into arguments and counted.
 */
#include "platform/command_line_strings.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(CommandLineStrings, ArgumentsByIndex) {
    const std::string line = R"(prog "two words" three)";
    struct Case {
        int index;
        // Index 0 gives an empty text, just like a negative index or one past the end, although
        // the count of 3 below includes the program.
        const char* expected;
    } cases[] = {{1, "two words"}, {2, "three"}, {0, ""}, {-1, ""}, {3, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(GetParamFromString(line, c.index), c.expected);
    }
    EXPECT_EQ(GetParamCountFromString(line), 3);
}

TEST(CommandLineStrings, QuotesAndBlanks) {
    EXPECT_EQ(GetParamFromString("  prog   -goto   Intro ", 2), "Intro");
    // Quotes only keep blanks from splitting; they may open in the middle of an argument and are
    // dropped from it.
    EXPECT_EQ(GetParamFromString(R"(prog a"b c"d)", 1), "ab cd");
    // A pair of quotes between arguments is stepped over, not an empty argument.
    EXPECT_EQ(GetParamFromString(R"(prog "" next)", 1), "next");
    EXPECT_EQ(GetParamCountFromString(""), 0);
    EXPECT_EQ(GetParamCountFromString("-goto Intro "), 2);
}

}  // namespace
}  // namespace qb
