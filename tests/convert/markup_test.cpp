// Text from a book must never open markup, leave an attribute or break a script.
#include <gtest/gtest.h>

#include "convert/markup.h"

namespace qb::convert {
namespace {

TEST(Markup, EscapingLeavesNoMarkupCharacter) {
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"\" onload=\"x", "&quot; onload=&quot;x"},
        {"it's & more", "it&#39;s &amp; more"},
        {"bell\x07 and nul\x01", "bell and nul"},
        {"tab\tline\n", "tab\tline\n"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        // Characters XML forbids are dropped; bytes that are no UTF-8 become U+FFFD.
        {"a\xEF\xBF\xBE b\xEF\xBF\xBF", "a b"},
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
        {"half \xED\xA0\x80", "half \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(escaped(c.text), c.expected);
    }
    // A lone surrogate has no UTF-8 form; it becomes the replacement character.
    EXPECT_EQ(escaped(std::u16string(u"a\xD800<")), "a\xEF\xBF\xBD&lt;");
    EXPECT_EQ(escaped(std::u16string(u"a\uFFFE\x01"
                                     u"b\uFFFF\U0001F600")),
              "ab\xF0\x9F\x98\x80");
}

TEST(Markup, AnchorIdsAreSafeAndDistinct) {
    EXPECT_EQ(anchorId("intro_2-b"), "cp-intro_2-b");
    EXPECT_EQ(anchorId("a b\"<"), "cp-a.20b.22.3C");
    // Names that differ only in characters that get encoded stay apart.
    EXPECT_NE(anchorId("a b"), anchorId("a.20b"));
    EXPECT_NE(anchorId("a b"), anchorId("a_b"));
}

TEST(Markup, AddressesArePercentEncoded) {
    const struct {
        std::string address;
        std::string expected;
    } cases[] = {
        {"http://example.com/a b", "http://example.com/a%20b"},
        {"http://x/\"><script>", "http://x/%22%3E%3Cscript%3E"},
        {"http://x/%41%zz", "http://x/%41%25zz"},
        {"http://x/caf\xC3\xA9", "http://x/caf%C3%A9"},
        {"mailto:a@b.c?subject=x&y=1", "mailto:a@b.c?subject=x&y=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(percentEncoded(c.address), c.expected);
    }
}

TEST(Markup, JsonStringsCannotCloseAScript) {
    EXPECT_EQ(jsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(jsonString("</script>\n"), "\"\\u003C/script\\u003E\\u000A\"");
}

}  // namespace
}  // namespace qb::convert
