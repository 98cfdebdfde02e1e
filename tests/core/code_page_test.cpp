/*
 * Checks conversion between code pages, UTF-16 and UTF-8 in both directions. Text a target can
 * hold must come back unchanged; what it cannot hold becomes U+FFFD when decoding and '?' when
 * encoding to a code page.
 */
#include "core/code_page.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(CodePage, DecodesWindowsCodePages) {
    // Each row is run both ways, so its bytes and text must map to each other exactly. Code page 0
    // takes byte 0xE9 to U+00E9, the same number.
    struct Row {
        std::string bytes;
        int codePage;
        std::u16string text;
    };
    const Row rows[] = {
        {"caf\xE9 \x80", 1252, u"café €"}, {"\xCF\xF0\xE8", 1251, u"При"},
        {"\x82\xA0", 932, u"あ"},          {"\xE9", 0, u"\u00E9"},
        {"plain", 1250, u"plain"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.codePage);
        EXPECT_EQ(decodeCodePage(row.bytes, row.codePage), row.text);
        EXPECT_EQ(encodeCodePage(row.text, row.codePage), row.bytes);
    }
}

TEST(CodePage, BadSequencesBecomeReplacementCharacters) {
    EXPECT_EQ(decodeCodePage("a\x81", 932), u"a\uFFFD");  // lead byte with no trail
    EXPECT_EQ(encodeCodePage(u"a\u4E00b", 1252), "a?b");
    // A lone surrogate is one character the code page lacks, not half of a pair.
    EXPECT_EQ(encodeCodePage(u"\xD800tea\xD83D\xDE00!\xDC00", 1252), "?tea?!?");
    EXPECT_EQ(utf8ToUtf16("a\xC3"), u"a\uFFFD");
    // These three bytes would spell the surrogate U+D800; each becomes a replacement character of
    // its own.
    EXPECT_EQ(utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
}

TEST(CodePage, Utf8RoundTripsSurrogatePairs) {
    std::u16string text = u"x\U0001F600y\u00E9";
    EXPECT_EQ(utf8ToUtf16(utf16ToUtf8(text)), text);
    EXPECT_EQ(utf16ToUtf8(u"\xD800"), "\xEF\xBF\xBD");
}

TEST(CodePage, CharsetsMapToCodePages) {
    EXPECT_EQ(codePageOfCharset(204), 1251);
    EXPECT_EQ(codePageOfCharset(2), 0);
    EXPECT_EQ(codePageOfCharset(0), systemAnsiCodePage());
}

}  // namespace
}  // namespace qb
