// What qbtool says about itself: --help on standard output with status 0, --version, a
// mistyped command line on standard error with status 1, and a manual page that
// describes every verb and exit status --help names.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "qbtool_run.h"

namespace qb::test {
namespace {

// Checks qbtool's help, version and usage output, and holds the manual page against the help text.
// verbsIn pulls the verbs out of the usage lines, and asManualWrites turns each into the spelling
// to look for in the manual. A verb added to the help therefore needs a manual entry before the
// tests pass again.
std::vector<std::string> verbsIn(const std::string& usage) {
    std::vector<std::string> verbs;
    std::istringstream lines(usage);
    // The whole line has to match, with exactly two leading spaces: "  qbtool cat BOOK" yields
    // "cat", while a line going on with "--help" is passed over because a verb starts with a
    // letter.
    const std::regex verbLine(R"(^  qbtool ([a-z][a-z-]*)\b.*)");
    std::smatch m;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_match(line, m, verbLine)) verbs.push_back(m[1]);
    return verbs;
}

// The manual writes a verb's hyphens as "\-".
std::string asManualWrites(std::string text) {
    std::string out;
    for (char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
}

TEST(QbtoolHelp, HelpAndVersionAnswerOnStandardOutput) {
    for (const char* help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        const ToolRun run = runQbtool(help);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.err.empty()) << run.err;
        // A lower bound also shows that the pattern still fits the help layout; with no verbs
        // found, the manual test's loop would check nothing.
        EXPECT_GE(verbsIn(run.out).size(), 8u) << run.out;
    }
    const ToolRun version = runQbtool("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "qbtool (Karu eBook Reader) 4.5\n");

    for (const char* wrong : {"", "no-such-verb"}) {
        SCOPED_TRACE(wrong);
        const ToolRun run = runQbtool(wrong);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.empty());
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
    }
}

TEST(QbtoolHelp, TheManualPageDescribesEveryVerbAndExitStatus) {
    const ToolRun help = runQbtool("--help");
    const std::string manual = readWhole(QBTOOL_MANUAL);
    // readWhole gives an empty string for a file it cannot open, so this stops the test before a
    // row of misleading failures.
    ASSERT_FALSE(manual.empty());
    for (const std::string& verb : verbsIn(help.out)) {
        SCOPED_TRACE(verb);
        // The entry must be followed by a space or newline, so a longer verb that merely begins
        // with this one does not count.
        const std::string entry = ".B " + asManualWrites(verb);
        EXPECT_TRUE(manual.find(entry + " ") != std::string::npos ||
                    manual.find(entry + "\n") != std::string::npos);
    }
    // Each phrase must stand word for word in both texts, unbroken by a line end.
    for (const char* status : {"0 done", "1 usage", "2 not a book", "3 damaged book",
                               "4 book or note password", "5 refused or nothing to do"}) {
        EXPECT_NE(help.out.find(status), std::string::npos) << status;
        EXPECT_NE(manual.find(status), std::string::npos) << status;
    }
    for (const char* option : {"\\-\\-help", "\\-\\-version"})
        EXPECT_NE(manual.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace qb::test
