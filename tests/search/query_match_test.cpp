/*
 * Checks `MatchQueryWords` with a table of texts and word lists, where a match is a position
 * counted from 1 and -1 means none.
 */
#include "search/query_match.h"

#include <gtest/gtest.h>

#include "core/code_page.h"

namespace qb::search {
namespace {

TEST(MatchQueryWords, FindsWordsAsTheScanSearchDoes) {
    setSystemAnsiCodePage(1252);
    using W = std::vector<std::u16string>;
    struct Row {
        const char* what;
        MatchMode mode;
        int32_t start;
        // Bounds where a match begins: `tea` at 7 in `green tea` is missed with limit 4 and found
        // with 7, though it ends at 9. A limit of -1 sets no bound.
        int32_t limit;
        std::u16string text;
        W words;
        int32_t position;
    };
    const auto all = MatchMode::AllWords;
    const auto any = MatchMode::AnyWord;
    // With `AllWords` a word's first occurrence has to be followed by a separator or the end of
    // the text: in `Steam tea` the match at 2 is followed by `m`, and the later `tea` is not
    // tried. The result is the position of the first listed word, so `Green TEA.` with `tea`
    // listed before `green` gives 7, not 1.
    const Row rows[] = {
        {"first occurrence fails the separator test", all, 1, -1, u"Steam tea", W{u"tea"}, -1},
        {"followed by a comma", all, 1, -1, u"tea, teapot", W{u"tea"}, 1},
        {"any word needs no separator", any, 2, -1, u"tea, teapot", W{u"tea"}, 6},
        {"case does not matter", all, 1, -1, u"Green TEA.", W{u"tea", u"green"}, 7},
        {"accented capitals", all, 1, -1, u"caf\u00c9 ", W{u"caf\u00e9"}, 1},
        {"every word must be found", all, 1, -1, u"green tea", W{u"tea", u"pot"}, -1},
        {"end of text counts", all, 1, -1, u"black tea", W{u"tea"}, 7},
        {"separators", all, 1, -1, u"a/b;c\td\re\nf", W{u"a", u"b", u"c", u"d", u"e", u"f"}, 1},
        {"any word takes list order", any, 1, -1, u"tea pot", W{u"pot", u"tea"}, 5},
        {"start skips earlier text", all, 3, -1, u"tea tea", W{u"tea"}, 5},
        {"start beyond the text", any, 9, -1, u"tea tea", W{u"tea"}, -1},
        {"beyond the limit", all, 1, 4, u"green tea", W{u"tea"}, -1},
        {"at the limit", all, 1, 7, u"green tea", W{u"tea"}, 7},
        {"empty list", any, 1, -1, u"tea", W{}, -1},
        {"empty text", any, 1, -1, u"", W{u"tea"}, -1},
        {"an empty word is never found", all, 1, -1, u"tea", W{u"tea", u""}, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(MatchQueryWords(row.mode, row.start, row.limit, row.text, row.words),
                  row.position);
    }
}

}  // namespace
}  // namespace qb::search
