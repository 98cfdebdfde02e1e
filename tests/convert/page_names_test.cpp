// Page file names come from note titles: never a path, never a clash.
#include <gtest/gtest.h>

#include "convert/page_names.h"

namespace qb::convert {
namespace {

TEST(PageNames, TitlesBecomeSafeFileNames) {
    PageNames names;
    const struct {
        std::u16string title;
        int32_t id;
        std::string expected;
    } cases[] = {
        {u"Chapter One: The Start", 1, "chapter-one-the-start"},
        {u"../../etc/passwd", 2, "etc-passwd"},
        {u"..", 3, "note-3"},
        {u"\u0416\u0443\u043a", 4, "note-4"},
        {u"<script>alert(1)</script>", 5, "script-alert-1-script"},
        {u"Index", 6, "index-2"},
        {u"a\\b/c", 7, "a-b-c"},
        {std::u16string(100, u'x'), 8, std::string(48, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(names.name(c.title, c.id), c.expected);
    }
}

TEST(PageNames, NotesOfTheSameTitleGetTheirOwnNames) {
    PageNames names;
    EXPECT_EQ(names.name(u"Notes", 1), "notes");
    EXPECT_EQ(names.name(u"notes", 2), "notes-2");
    EXPECT_EQ(names.name(u"NOTES!", 3), "notes-3");
    // A title that reads like a numbered clash does not take a later note's name.
    EXPECT_EQ(names.name(u"Notes 4", 4), "notes-4");
    EXPECT_EQ(names.name(u"Notes", 5), "notes-5");
}

TEST(PageNames, ThousandsOfClashingTitlesStayDistinct) {
    // Enough names to make the table of names given grow several times.
    PageNames names;
    for (int n = 1; n <= 3000; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(names.name(u"Same", n), n == 1 ? "same" : "same-" + std::to_string(n));
        ASSERT_EQ(names.name(u"Other " + std::u16string(1, u'a' + n % 26), n),
                  n <= 26 ? std::string("other-") + static_cast<char>('a' + n % 26)
                          : std::string("other-") + static_cast<char>('a' + n % 26) + "-" +
                                std::to_string((n - 1) / 26 + 1));
    }
    EXPECT_EQ(names.name(u"style", 0), "style-2");
}

}  // namespace
}  // namespace qb::convert
