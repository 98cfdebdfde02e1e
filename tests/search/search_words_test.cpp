/*
 * Checks how search text is trimmed and cut into words at spaces and line breaks, and how it is
 * rewritten with line breaks for the scan.
 */
#include "search/search_words.h"

#include <gtest/gtest.h>

#include "core/code_page.h"

namespace qb::search {
namespace {

TEST(SearchWords, SplitsAtEverySpaceAfterTrimming) {
    setSystemAnsiCodePage(1252);
    struct Row {
        std::u16string text;
        std::vector<std::u16string> words;
    };
    // Two spaces in a row leave an empty word between them, CR LF counts as one break, and a tab
    // inside the text does not split.
    const Row rows[] = {
        {u"  cat dog \t", {u"cat", u"dog"}},
        {u"cat  dog", {u"cat", u"", u"dog"}},
        {u"tea,\tpot!", {u"tea,\tpot!"}},
        {u"", {}},
        {u" \x01 ", {}},
        {u"one\r\ntwo\nthree", {u"one", u"two", u"three"}},
        {u"caf\u00e9 \u4E00x", {u"caf\u00e9", u"?x"}},  // through the ANSI code page
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(utf16ToUtf8(row.text));
        EXPECT_EQ(fillSearchWords(row.text), row.words);
    }
}

TEST(SearchWords, ScanSearchTextTurnsSpacesIntoLineBreaks) {
    EXPECT_EQ(scanSearchText(u" green  tea "), u"green\r\n\r\ntea");
}

}  // namespace
}  // namespace qb::search
