#include "search/ansi_case.h"

#include <gtest/gtest.h>

#include "core/code_page.h"

namespace qb::search {
namespace {

TEST(AnsiCase, UpperCasesLettersTheCodePageCanHoldInCapitals) {
    struct Row {
        int codePage;
        std::string text;
        std::string upper;
    };
    const Row rows[] = {
        {1252, "caf\xE9 \xFF", "CAF\xC9 \x9F"},  // é -> É, ÿ -> Ÿ at 0x9F
        {1252, "\xB5\xDF", "\xB5\xDF"},          // µ and ß have no capital in 1252
        {1252,
         "\x9A"
         "abc_1'",
         "\x8A"
         "ABC_1'"},                              // š -> Š
        {1251, "\xEF\xF0\xE8", "\xCF\xD0\xC8"},  // при -> ПРИ
        {932,
         "\x82\xA0"
         "ab",
         "\x82\xA0"
         "AB"},  // a trail byte is never a letter
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(AnsiCase::forCodePage(row.codePage).upper(row.text), row.upper);
    }
}

TEST(AnsiCase, ComparesIgnoringCase) {
    const AnsiCase& cp1252 = AnsiCase::forCodePage(1252);
    EXPECT_EQ(cp1252.compareIgnoringCase("Caf\xE9", "CAF\xC9"), 0);
    EXPECT_LT(cp1252.compareIgnoringCase("cat", "cats"), 0);
    EXPECT_GT(cp1252.compareIgnoringCase("dog", "CAT"), 0);
    EXPECT_EQ(AnsiCase::forCodePage(932).compareIgnoringCase("\x82\xA0x", "\x82\xA0X"), 0);
}

TEST(AnsiCase, UpperViaCodePageTurnsMissingCharactersIntoQuestionMarks) {
    EXPECT_EQ(upperViaCodePage(u"tea \u00e9t\u00e9 \u4E00", 1252), u"TEA \u00c9T\u00c9 ?");
}

TEST(AnsiCase, UpperTextAgreesWithUpperCasingTheBytes) {
    // Latin, Greek, Cyrillic, Hebrew and Arabic letters and marks, punctuation, CJK,
    // Hebrew presentation forms and a character outside the BMP.
    std::u16string sample;
    for (char16_t c = 1; c < 0x800; ++c) sample += c;
    for (char16_t c = 0x2000; c < 0x2070; ++c) sample += c;
    for (char16_t c = 0x4E00; c < 0x4E40; ++c) sample += c;
    for (char16_t c = 0xFB1D; c < 0xFB50; ++c) sample += c;
    sample += u"\U0001F600 a\U0001F600b \u05E9\u05C1 a\u0301";
    for (int codePage : {1250, 1251, 1252, 1253, 1254, 1255, 1256, 1258, 874, 932, 936}) {
        SCOPED_TRACE(codePage);
        const AnsiCase& cp = AnsiCase::forCodePage(codePage);
        const std::u16string viaBytes =
            decodeCodePage(cp.upper(encodeCodePage(sample, codePage)), codePage);
        EXPECT_EQ(cp.upperText(sample), viaBytes);
        EXPECT_EQ(cp.upperText(u"plain ascii, 42!"), u"PLAIN ASCII, 42!");
    }
}

}  // namespace
}  // namespace qb::search
