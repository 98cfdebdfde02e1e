/*
 * Checks the text made for byte counts, the test for mail addresses, and the codes ShellOpen
 * returns, with a hook standing in for the real start of a program.
 */
#include "platform/reader_utilities.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/url_launcher.h"

namespace qb {
namespace {

TEST(ReaderUtilities, FormatByteSize) {
    // The unit is chosen before rounding: 1073741823 is one byte short of a GB, so it stays in MB
    // and rounds up to 1024.0.
    struct Case {
        int64_t bytes;
        const char* text;
    } cases[] = {{0, "0 bytes"},         {1023, "1023 bytes"},   {1024, "1.0 kb"},
                 {1536, "1.5 kb"},       {1048576, "1.0 MB"},    {1073741823, "1024.0 MB"},
                 {1073741824, "1.0 GB"}, {5368709120, "5.0 GB"}, {-1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(FormatByteSize(c.bytes).toStdString(), c.text);
    }
}

TEST(ReaderUtilities, LooksLikeEmailAddress) {
    // Something must stand before the @ and a dot must follow after it; the dot in a.b@cd comes
    // too early to count.
    struct Case {
        const char* text;
        bool email;
    } cases[] = {{"a@b.c", true},
                 {"@b.c", false},
                 {"a@bc", false},
                 {"a.b@cd", false},
                 {"first.last@host.org", true},
                 {"", false},
                 {"mailto:x@y.z", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LooksLikeEmailAddress(c.text), c.email);
    }
}

TEST(ReaderUtilities, ShellOpenTellsMissingFilesAndFoldersApart) {
    QTemporaryDir dir;
    QString started;
    setShellOpenHook([&](const QString& target) {
        started = target;
        return 42;
    });
    EXPECT_EQ(ShellOpen(dir.filePath("missing.pdf")), 2);
    EXPECT_EQ(ShellOpen(dir.filePath("no/such/folder/file.pdf")), 3);
    EXPECT_TRUE(started.isEmpty()) << "nothing is started for a missing file";
    EXPECT_EQ(ShellOpen("https://example.org"), 42);
    EXPECT_EQ(started, "https://example.org");
    // The hook refers to a local variable of this test, so it must be cleared before that variable
    // goes.
    setShellOpenHook({});
}

}  // namespace
}  // namespace qb
