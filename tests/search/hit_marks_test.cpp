#include "search/hit_marks.h"

#include <gtest/gtest.h>

#include "core/code_page.h"

namespace qb::search {
namespace {

// The page marks what the searches find: each word of the fragment that is a query
// word, or that starts with the last one, as it is being typed.
TEST(HitMarks, MarksEveryWordTheSearchesFindInAFragment) {
    setSystemAnsiCodePage(1252);
    struct Case {
        std::vector<std::u16string> words;
        std::u16string fragment;
        std::vector<HitMark> marks;
    };
    const Case cases[] = {
        {{u"apple", u"pear"}, u"Apple and PEAR, apple", {{0, 0, 5}, {1, 10, 4}, {0, 16, 5}}},
        {{u"tea"}, u"Steam tea", {{0, 6, 3}}},
        {{u"tea"}, u"tea/teapot", {{0, 0, 3}, {0, 4, 3}}},
        {{u"tabl"}, u"A table, tables.", {{0, 2, 4}, {0, 9, 4}}},
        // Only the last word is a start.
        {{u"green", u"tea"}, u"greenhouse tea", {{1, 11, 3}}},
        // Words the searches leave out are not marked, and do not count.
        {{u"the", u"cat"}, u"the cat", {{0, 4, 3}}},
        {{u"end"}, u"the end, bend", {{0, 4, 3}}},
        {{u"cat"}, u"cat\ttab", {{0, 0, 3}}},
        {{u""}, u"anything", {}},
        {{u"word"}, u"", {}},
        {{u"caf\u00e9"}, u"CAF\u00c9.", {{0, 0, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf16ToUtf8(c.fragment));
        EXPECT_EQ(HitMarkWords(c.words).find(c.fragment), c.marks);
    }
}

TEST(HitMarks, HostileFragmentsAndWordsGiveMarksOrNone) {
    // A lone surrogate does not pass the code page; the other words are still marked.
    const std::u16string lone = {u'a', static_cast<char16_t>(0xD800)};
    const std::u16string huge(10000, u'x');
    const auto marks = HitMarkWords({lone, u"bee"}).find(lone + u" bee");
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks.back(), (HitMark{0, 3, 3}));
    EXPECT_TRUE(HitMarkWords({huge}).find(huge).empty()) << "longer than any indexed word";
    EXPECT_TRUE(HitMarkWords({u"'; drop table wordlex; --"}).find(u"x").empty());
}

}  // namespace
}  // namespace qb::search
