#include "search/hit_marks.h"

#include <gtest/gtest.h>

#include "core/code_page.h"

namespace qb::search {
namespace {

TEST(HitMarks, MarksTheFirstWholeOccurrenceOfEachWordInAFragment) {
    struct Case {
        std::vector<std::u16string> words;
        std::u16string fragment;
        std::vector<HitMark> marks;
    };
    const Case cases[] = {
        {{u"apple", u"pear"}, u"Apple and PEAR, apple", {{0, 0, 5}, {1, 10, 4}}},
        // The first occurrence decides: "tea" inside "Steam" fails, the later one is not tried.
        {{u"tea"}, u"Steam tea", {}},
        {{u"tea"}, u"tea/teapot", {{0, 0, 3}}},
        {{u"end"}, u"the end", {{0, 4, 3}}},
        {{u"a"}, u"xa", {{0, 1, 1}}},
        {{u"cat"}, u"cat\ttab", {{0, 0, 3}}},
        {{u"cat"}, u"cat's", {}},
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
    const auto marks = HitMarkWords({lone, u"b"}).find(lone + u" b");
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks.back().word, 1u);
    EXPECT_EQ(HitMarkWords({huge}).find(huge), (std::vector<HitMark>{{0, 0, 10000}}));
    EXPECT_TRUE(HitMarkWords({u"'; drop table wordlex; --"}).find(u"x").empty());
}

}  // namespace
}  // namespace qb::search
