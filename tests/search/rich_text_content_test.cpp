/*
 * Reads one small RTF note through RichTextContentReader twice, as separate words and as plain
 * text, and compares both with what the markup holds.
 */
#include "search/rich_text_content.h"

#include <gtest/gtest.h>

#include "core/code_page.h"

namespace qb::search {
namespace {

// The searches over real note content: RTF read by the rich-text core.
TEST(RichTextContent, DeliversWordsAndPlainTextOfRtfNotes) {
    TNoteRecord note;
    note.ContentFormat = kContentRtf;
    const std::string rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
        "\\f0 The cat's bath-towel\\par {\\f1 symbolic} caf\\'e9\\par}";
    note.ContentStream.assign(rtf.begin(), rtf.end());
    RichTextContentReader reader;
    std::vector<std::string> words;
    reader.enumerateWords(note, [&](std::string_view word) { words.emplace_back(word); });
    // The hyphen splits bath-towel while the apostrophe stays inside cat's. The run in the Symbol
    // font gives no word, and the escaped e9 arrives as a single byte.
    EXPECT_EQ(words, (std::vector<std::string>{"The", "cat's", "bath", "towel", "caf\xE9"}));
    const std::u16string text = reader.plainText(note);
    EXPECT_NE(text.find(u"The cat's bath-towel\r\n"), std::u16string::npos) << utf16ToUtf8(text);
}

}  // namespace
}  // namespace qb::search
