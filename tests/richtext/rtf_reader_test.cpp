// RTF as word processors write it, read into the page model.
#include <gtest/gtest.h>

#include "core/code_page.h"
#include "richtext/hex.h"
#include "richtext/rich_dump.h"
#include "richtext/rtf_reader.h"
#include "richtext/sample_documents.h"
#include "richtext/text_export.h"
#include "test_data.h"

namespace qb::rich {
namespace {

// Feeds RTF written as string literals through insertRtf into a fresh page that starts from the
// default style sheet, then checks the model that comes out. Most tests walk a table of cases and
// compare flattened text or, for tables, a compact shape string. The others look at single items
// and resolve their styleNo and paraNo through the same page's sheet, since those numbers mean
// nothing without it. Each test builds its own pages, so no state passes between tests and they
// can run in any order.
RichPage readPage(std::string_view rtf) {
    RichPage page;
    page.styles = StyleSheet::pageDefaults();
    insertRtf(page, test::bytesOf(rtf));
    return page;
}

// Flattens the page to text, so formatting is lost and diagnostics go unchecked: a case that
// passes here may still have reported something. Paragraphs are joined by CR LF with none after
// the last, which is why "Hello\par World\par" gives "Hello\r\nWorld".
std::string textOf(std::string_view rtf) {
    RichPage page = readPage(rtf);
    return utf16ToUtf8(plainText(page.document));
}

TEST(RtfReader, CharactersEscapesAndCodePages) {
    struct Case {
        // The strings are std::string because some inputs are built at run time, such as the run
        // of 40 letters.
        const char* name;
        std::string rtf;
        std::string text;
    };
    // Expected text is UTF-8. Some literals are split, as in "\xC2\xA0" "e", because a C++ hex
    // escape takes in every hex digit after it and would swallow the e. The same byte E9 must give
    // é under charset 0 and й under charset 204. The bytes 83 41 82 A0 must be gathered before
    // decoding, or 41 would come out as the letter A. Of the 40 q's, 32 form the unknown control
    // word and the other 8 become text along with "XYZ b", whose space is kept because it no
    // longer ends a control word.
    const Case cases[] = {
        {"plain paragraphs", "{\\rtf1\\ansi Hello\\par World\\par}", "Hello\r\nWorld"},
        {"text after the last par", "{\\rtf1 one\\par two}", "one\r\ntwo"},
        {"space after symbol kept", "{\\rtf1\\ansi \\'f6 och}", "\xC3\xB6 och"},
        {"escapes", "{\\rtf1 a\\{b\\}c\\\\d\\~e\\_f}",
         "a{b}c\\d\xC2\xA0"
         "e\xE2\x80\x91"
         "f"},
        {"line break and tab", "{\\rtf1 a\\line b\\tab c}", "a\r\nb\tc"},
        {"specials", "{\\rtf1 \\ldblquote x\\rdblquote \\emdash\\bullet}",
         "\xE2\x80\x9Cx\xE2\x80\x9D\xE2\x80\x94\xE2\x80\xA2"},
        {"font charset picks the code page",
         "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Arial "
         "Cyr;}}"
         "\\f0\\'e9\\f1\\'e9}",
         "\xC3\xA9\xD0\xB9"},
        {"default charset follows ansicpg",
         "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset1 X;}}\\f0\\'e9}", "\xD0\xB9"},
        {"unknown font uses ansicpg", "{\\rtf1\\ansi\\ansicpg1250\\f7\\'9a}", "\xC5\xA1"},
        {"double-byte run decoded together",
         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0\\'83\\'41\\'82\\'a0}",
         "\xE3\x82\xA2\xE3\x81\x82"},
        {"hidden text", "{\\rtf1 shown{\\v hidden} too}", "shown too"},
        {"ignorable unknown group", "{\\rtf1 a{\\*\\unknown skipped}b}", "ab"},
        {"unknown group without star is shown", "{\\rtf1 a{\\ignoredgroup shown}b}", "ashownb"},
        {"list text shown, pn skipped",
         "{\\rtf1{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody{\\pntxta.}}Item\\par}", "1.\tItem"},
        {"unbalanced and junk", "{\\rtf1 a{\\b b}}}} c", "ab c"},
        {"overlong control word ends after 32 letters",
         "{\\rtf1 a\\" + std::string(40, 'q') + "XYZ b}", "a" + std::string(8, 'q') + "XYZ b"},
        {"missing final brace", "{\\rtf1 a{\\b b", "ab"},
        {"upr takes the Unicode part", "{\\rtf1{\\upr{ansi}{\\*\\ud{\\u1488 ?}}}}", "\xD7\x90"},
        {"bin skipped inside a skipped destination",
         std::string("{\\rtf1 a{\\*\\shprslt\\bin3 }}}b}c}"), "abc"},
    };
    for (const auto& c : cases) {
        // Names the case in a failure message. The check below is an EXPECT, so one failing case
        // does not hide the later ones.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textOf(c.rtf), c.text);
    }
}

TEST(RtfReader, UnicodeAndFallbackSkipping) {
    struct Case {
        const char* rtf;
        const char* text;
    };
    const Case cases[] = {
        {"{\\rtf1{\\uc2\\u8364 a}b}",
         "\xE2\x82\xAC"
         "b"},  // a brace ends the skip
        {"{\\rtf1\\uc2\\u8364\\'80\\'80X}",
         "\xE2\x82\xAC"
         "X"},  // hex bytes count
        {"{\\rtf1\\uc1\\u8364  Q}",
         "\xE2\x82\xAC"
         "Q"},                                                             // 2nd space is fallback
        {"{\\rtf1\\u-10179?\\u-8704?}", "\xF0\x9F\x98\x80"},               // a surrogate pair
        {"{\\rtf1\\uc0\\u55357 \\uc1\\u56832\\'3f}", "\xF0\x9F\x98\x80"},  // unsigned, \uc0
        {"{\\rtf1\\u233\\'e9}", "\xC3\xA9"},
        {"{\\rtf1\\uc2\\u8364 abcd}",
         "\xE2\x82\xAC"
         "cd"},  // the fallback is the front of a longer run of text
        {"{\\rtf1\\uc3\\u8364 a\\'80bc}",
         "\xE2\x82\xAC"
         "c"},  // across text and a hex byte
    };
    for (const auto& c : cases) {
        // These cases have no name, so the RTF itself labels a failure.
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(textOf(c.rtf), c.text);
    }
    // Fallbacks made of words or binary data: only that nothing breaks.
    for (const char* rtf : {"{\\rtf1\\uc2\\u8364\\b XY}", "{\\rtf1\\uc1\\u8364\\bin1 ?Z}"})
        EXPECT_FALSE(textOf(rtf).empty());
}

TEST(RtfReader, CharacterFormattingBecomesStyles) {
    // Each group's changes end at its closing brace, so every run starts again from Arial 10. \fs
    // counts half points: 20 gives size 10 and 32 gives 16. The colour table opens with an empty
    // entry that counts as number 0, which makes \cf1 red and \highlight2 blue.
    RichPage page = readPage(
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier New;}}"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
        "\\f0\\fs20 plain {\\b bold}{\\i\\cf1 red}{\\f1\\fs32\\ul big}{\\super 2}{\\strike s}"
        "{\\highlight2 marked}\\b0 end\\par}");
    // One string per item, so the comparison also checks the number of runs and their order, not
    // just the styles.
    std::vector<std::string> looks;
    for (const auto& item : page.document.items) {
        const TextStyle& s = page.styles.textStyle(item.styleNo);
        // Only attributes that are set add a word, so an unwanted one shows up as a mismatch.
        // Colours hold red in the lowest byte: 0x0000FF is red and 0xFF0000 is blue.
        looks.push_back(
            s.fontName + " " + std::to_string(s.size) + (s.bold() ? " b" : "") +
            (s.italic() ? " i" : "") + (s.underline() ? " u" : "") + (s.strikeOut() ? " s" : "") +
            (s.subSuper == SubSuper::Superscript ? " sup" : "") +
            (s.color == 0x0000FF ? " red" : "") + (s.backColor == 0xFF0000 ? " blueback" : ""));
    }
    EXPECT_EQ(looks, (std::vector<std::string>{"Arial 10", "Arial 10 b", "Arial 10 i red",
                                               "Courier New 16 u", "Arial 10 sup", "Arial 10 s",
                                               "Arial 10 blueback", "Arial 10"}));
    // The first and last runs share one style: styles are added only as needed.
    EXPECT_EQ(page.document.items.front().styleNo, page.document.items.back().styleNo);
}

// A font's name ends at its first ';'. Text after it, more ';' included, is no part of it,
// and the name is decoded once: decoding at every ';' doubled it each time.
TEST(RtfReader, AFontNameEndsAtItsFirstSemicolon) {
    // The \'e9 in the name must go through the code page like body text, giving é in UTF-8. Fonts
    // f0 and f1 differ, so "a" and "b" become separate items that can be checked one by one.
    RichPage page = readPage(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Caf\\'e9;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;; rest;}"
        "{\\f1 Courier;}}\\f0 a{\\f1 b}\\par}");
    // An ASSERT, because the next lines index the items and must not run when there are fewer.
    ASSERT_EQ(page.document.items.size(), 2u);
    EXPECT_EQ(page.styles.textStyle(page.document.items[0].styleNo).fontName, "Caf\xC3\xA9");
    EXPECT_EQ(page.styles.textStyle(page.document.items[1].styleNo).fontName, "Courier");
    // A font defined again takes the new name, decoded once too: adding it to the decoded
    // old name and decoding the whole again doubled it with each definition.
    RichPage again = readPage(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Old;}{\\f0 Caf\\'e9;}{\\f0 Caf\\'e9;}{\\f0 Caf\\'e9;}}"
        "\\f0 a\\par}");
    ASSERT_EQ(again.document.items.size(), 1u);
    EXPECT_EQ(again.styles.textStyle(again.document.items[0].styleNo).fontName, "Caf\xC3\xA9");
}

TEST(RtfReader, ParagraphFormattingIsTakenAtTheParagraphEnd) {
    // The first two paragraphs end inside their own groups, so \qc and \qr must be applied at
    // \par, before the closing brace restores the earlier state. Measures are twips turned into
    // pixels at 15 to the pixel: \li720 gives 48, \sb240 gives 16, and the tabs at 1440 and 2880
    // give 96 and 192. \tqr affects only the next \tx, so the first stop stays left-aligned.
    RichPage page = readPage(
        "{\\rtf1{\\pard\\qc\\li720\\sb240 centred\\par}{\\pard\\qr right\\par}"
        "\\pard\\sl360\\slmult1\\tx1440\\tqr\\tx2880 spaced\\par}");
    ASSERT_EQ(page.document.items.size(), 3u);
    const ParaStyle& centred = page.styles.paraStyle(page.document.items[0].paraNo);
    EXPECT_EQ(centred.alignment, Alignment::Center);
    EXPECT_EQ(centred.leftIndent, 48);
    EXPECT_EQ(centred.spaceBefore, 16);
    EXPECT_EQ(page.styles.paraStyle(page.document.items[1].paraNo).alignment, Alignment::Right);
    const ParaStyle& spaced = page.styles.paraStyle(page.document.items[2].paraNo);
    // With \slmult1 the value counts in 240ths of a line, so 360 * 100 / 240 = 150 percent.
    EXPECT_EQ(spaced.lineSpacing, 150);
    EXPECT_EQ(spaced.tabs,
              (std::vector<TabStop>{{96, TabAlign::Left, ""}, {192, TabAlign::Right, ""}}));
    // The largest spacing a number can give is kept, not overflowed into the smallest.
    RichPage huge = readPage("{\\rtf1\\pard\\sl99999999999\\slmult1 far\\par}");
    ASSERT_EQ(huge.document.items.size(), 1u);
    // The number is first held to INT32_MAX and then scaled. The product needs 64 bits: 2147483647
    // * 100 / 240 = 894784852 fits an int32 again, but the step before the division does not.
    EXPECT_EQ(huge.styles.paraStyle(huge.document.items[0].paraNo).lineSpacing,
              int64_t{INT32_MAX} * 100 / 240);
}

TEST(RtfReader, HyperlinksAndBookmarks) {
    // The four-backslash escapes put an escaped backslash into the RTF, so the field instruction
    // itself holds \l and \o. \l names a place: alone it gives "#chapter2", after a file name
    // "other.doc#y". The \o tip must stay out of the target. The first link has its instruction
    // one group deeper, which must make no difference. PAGE is not a link, so its result 7 runs on
    // as ordinary text.
    RichPage page = readPage(
        "{\\rtf1 {\\*\\bkmkstart intro}{\\*\\bkmkend intro}Start "
        "{\\field{\\*\\fldinst{HYPERLINK \"https://example.com/?a=1&b=2\"}}{\\fldrslt{\\ul web}}} "
        "{\\field{\\*\\fldinst HYPERLINK \\\\l \"chapter2\" \\\\o \"tip\"}{\\fldrslt local}} "
        "{\\field{\\*\\fldinst HYPERLINK \"#x\"}{\\fldrslt hash}} "
        "{\\field{\\*\\fldinst HYPERLINK \"other.doc\" \\\\l \"y\"}{\\fldrslt file}}"
        "{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}{\\*\\bkmkstart _GoBack}{\\*\\bkmkend _GoBack}"
        "\\par{\\*\\bkmkstart theend}}");
    std::vector<std::string> links;
    for (const auto& item : page.document.items)
        if (isLink(item, page.styles)) links.push_back(item.tag() + "=" + linkTarget(item));
    EXPECT_EQ(links, (std::vector<std::string>{
                         "https://example.com/?a=1&b=2=https://example.com/?a=1&b=2",
                         "#chapter2=#chapter2", "#x=#x", "other.doc#y=other.doc#y"}));
    EXPECT_EQ(utf16ToUtf8(plainText(page.document)), "Start web local hash file7");
    // The bookmark stands before the first text and so belongs to item 0, while _GoBack must leave
    // no checkpoint. "theend" comes after the last \par, where no item follows to carry it, so it
    // ends up as the document's end checkpoint.
    EXPECT_EQ(findCheckpoint(page.document, "intro"), 0u);
    EXPECT_EQ(findCheckpoint(page.document, "_GoBack"), std::nullopt);
    ASSERT_TRUE(page.document.endCheckpoint);
    EXPECT_EQ(page.document.endCheckpoint->name, "theend");
}

// Writes the page as one line: [text] for a plain item and rows x columns{...} for a table. A cell
// is "row,column=text;", with "/columns x rows" after its place when it spans, so spans are in the
// opposite order to the table size. Grid places covered by a span have no entry:
// "0,0/2x1=wide;0,2=x;" has no 0,1. A nested table appears only as its flattened text.
std::string tableShape(const RichPage& page) {
    std::string out;
    for (const auto& item : page.document.items) {
        const Table* t = item.table();
        if (!t) {
            out += "[" + utf16ToUtf8(itemText(item)) + "]";
            continue;
        }
        out += std::to_string(t->rowCount) + "x" + std::to_string(t->columnCount) + "{";
        for (const auto& c : t->cells) {
            out += std::to_string(c.row) + "," + std::to_string(c.column);
            if (c.colSpan > 1 || c.rowSpan > 1)
                out += "/" + std::to_string(c.colSpan) + "x" + std::to_string(c.rowSpan);
            out += "=" + utf16ToUtf8(plainText(*c.document)) + ";";
        }
        out += "}";
    }
    return out;
}

// Where the n-th row of `rtf` ends: repairs of a row are reported there.
int64_t endOfRow(std::string_view rtf, int n) {
    size_t at = 0;
    // Counts rows from 0. The first search starts at 0 and later ones just past the previous
    // match, so that the same \row is not found twice. The text must hold at least n + 1 rows, as
    // the search result is used unchecked.
    for (int i = 0; i <= n; ++i) at = rtf.find("\\row", i == 0 ? 0 : at + 1);
    // The 4 is the length of "\row", which makes this the offset just after the word.
    return static_cast<int64_t>(at + 4);
}

TEST(RtfReader, TablesWithMergesAndWriterQuirks) {
    struct Case {
        const char* name;
        const char* rtf;
        const char* shape;
        std::vector<int> repairedRows;  // one diagnostic each, in order
    };
    // \cellx gives right edges, and the edges of all rows together form the grid. In the
    // finer-grid case row 0 has only 2000 while row 1 has 1000 and 2000, so "one" spans two
    // columns. A cell merged by \clmrg or \clvmrg still has its own \cell, which must be consumed
    // or later texts would move one column to the left. In the overlap case A already covers both
    // columns of row 1, so B gets no cell and that row is reported. A row without \row is still
    // kept, and without a diagnostic.
    const Case cases[] = {
        {"simple",
         "{\\rtf1 before\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row"
         "\\trowd\\cellx1000\\cellx2000\\pard\\intbl c\\cell d\\cell\\row\\pard after\\par}",
         "[before]2x2{0,0=a;0,1=b;1,0=c;1,1=d;}[after]"},
        {"horizontal merge",
         "{\\rtf1\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000\\pard\\intbl"
         " wide\\cell\\cell x\\cell\\row\\trowd\\cellx1000\\cellx2000\\cellx3000"
         "\\intbl a\\cell b\\cell c\\cell\\row}",
         "2x3{0,0/2x1=wide;0,2=x;1,0=a;1,1=b;1,2=c;}"},
        {"vertical merge",
         "{\\rtf1\\trowd\\clvmgf\\cellx1000\\cellx2000\\pard\\intbl tall\\cell a\\cell\\row"
         "\\trowd\\clvmrg\\cellx1000\\cellx2000\\pard\\intbl\\cell b\\cell\\row}",
         "2x2{0,0/1x2=tall;0,1=a;1,1=b;}"},
        {"wide cell on a finer grid",
         "{\\rtf1\\trowd\\cellx2000\\pard\\intbl one\\cell\\row"
         "\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row}",
         "2x2{0,0/2x1=one;1,0=a;1,1=b;}"},
        {"more cells than edges",
         "{\\rtf1\\trowd\\cellx1000\\pard\\intbl a\\cell b\\cell\\row}",
         "1x2{0,0=a;0,1=b;}",
         {0}},
        {"horizontal continuation with nothing before",
         "{\\rtf1\\trowd\\clmrg\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row}",
         "1x2{0,0=a;0,1=b;}",
         {0}},
        {"vertical span overlapped by the next row's cell",
         "{\\rtf1\\trowd\\clvmgf\\cellx2000\\pard\\intbl A\\cell\\row"
         "\\trowd\\clvmrg\\cellx1000\\cellx2000\\pard\\intbl\\cell B\\cell\\row}",
         "2x2{0,0/2x2=A;}",
         {1}},
        {"pandoc cells and missing row end",
         "{\\rtf1\\trowd\\cellx1000\\cellx2000"
         "{{\\pard\\intbl a\\par}\\cell}{{\\pard\\intbl b\\par}\\cell}}",
         "1x2{0,0=a;0,1=b;}"},
        {"stray vertical continuation",
         "{\\rtf1\\trowd\\clvmrg\\cellx1000\\pard\\intbl x\\cell\\row}",
         "1x1{0,0=x;}",
         {0}},
        {"nested",
         "{\\rtf1\\trowd\\cellx4000\\pard\\intbl\\itap1 outer "
         "\\pard\\intbl\\itap2 in1\\nestcell in2\\nestcell"
         "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{\\nonesttables fallback}"
         "\\pard\\intbl\\itap1 tail\\cell\\row}",
         "1x1{0,0=outer \r\nin1\r\nin2\r\ntail;}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RichPage page = readPage(c.rtf);
        EXPECT_EQ(tableShape(page), c.shape);
        // A case that lists no repaired rows expects no diagnostics at all. The sizes must match
        // before the loop indexes both lists.
        ASSERT_EQ(page.diagnostics.size(), c.repairedRows.size());
        for (size_t i = 0; i < c.repairedRows.size(); ++i) {
            EXPECT_EQ(page.diagnostics[i].code, ErrorCode::Inconsistent);
            EXPECT_EQ(page.diagnostics[i].offset, endOfRow(c.rtf, c.repairedRows[i]));
        }
    }
}

TEST(RtfReader, NestedTableIsInsideTheOuterCell) {
    // The flattened text of the case above cannot tell a nested table from plain paragraphs, so
    // the model is examined here. The nested row's edges come in \nesttableprops after its cells,
    // so the reader has to hold "in1" and "in2" until it knows the columns.
    RichPage page = readPage(
        "{\\rtf1\\trowd\\cellx4000\\pard\\intbl\\itap1 outer \\pard\\intbl\\itap2 in1\\nestcell "
        "in2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}"
        "\\pard\\intbl\\itap1 tail\\cell\\row}");
    // at() throws if the item is absent, which fails the test instead of reading past the end. The
    // pointers taken from here on are into `page`, which must outlive them.
    const Table* outer = page.document.items.at(0).table();
    ASSERT_TRUE(outer);
    const Document& cell = *outer->cells.at(0).document;
    // The inner table sits among the cell's text items, so it is searched for and not expected at
    // a fixed index.
    const Table* inner = nullptr;
    for (const auto& item : cell.items)
        if (item.table()) inner = item.table();
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->columnCount, 2);
    EXPECT_EQ(utf16ToUtf8(plainText(*inner->cells[1].document)), "in2");
}

TEST(RtfReader, PicturesFromHexAndBinaryData) {
    std::string png = encodeHex(samplePng());
    std::string bmpInfo =
        "28000000010000000100000001001800000000000400000000000000000000000000000000000000"
        "0000FF00";
    // The third picture uses raw bytes after \bin. The count must be exact, since a brace or
    // backslash among those bytes is data and not RTF.
    std::vector<uint8_t> binary = samplePng();
    // The line break after 40 hex digits must be ignored. \shppict is read in spite of its \*
    // mark, while the \nonshppict copy is dropped, leaving three pictures out of four. The last is
    // labelled \jpegblip but holds PNG bytes, which must come through unchanged.
    std::string rtf =
        "{\\rtf1 a{\\pict\\pngblip\\picwgoal1500\\pichgoal750\\picscalex200\\picscaley200 " +
        png.substr(0, 40) + "\r\n" + png.substr(40) + "}" + "{\\*\\shppict{\\pict\\dibitmap0 " +
        bmpInfo + "}}{\\nonshppict{\\pict\\wmetafile8 0100}}" + "{\\pict\\jpegblip\\bin" +
        std::to_string(binary.size()) + " " + std::string(binary.begin(), binary.end()) + "}b}";
    RichPage page = readPage(rtf);
    std::vector<const Item*> pictures;
    for (const auto& item : page.document.items)
        if (item.kind() == ItemKind::Picture) pictures.push_back(&item);
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(std::get<Picture>(pictures[0]->payload).data, samplePng());
    // 1500 twips are 100 pixels and the 200 percent scale doubles them. In the same way 750 twips
    // give 50 and then 100.
    EXPECT_EQ(*pictures[0]->extra("width"), "200");
    EXPECT_EQ(*pictures[0]->extra("height"), "100");
    const auto& bmp = std::get<Picture>(pictures[1]->payload).data;
    // RTF carries a bitmap without its file header, so 14 bytes are put in front of the 44 that
    // the hex digits give.
    ASSERT_EQ(bmp.size(), 14u + 44u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[10], 54);  // pixels start right after both headers
    EXPECT_EQ(std::get<Picture>(pictures[2]->payload).data, samplePng());
    EXPECT_EQ(utf16ToUtf8(plainText(page.document)), "ab");
}

// Footnotes as word processors write them: Word puts the note group after \chftn in
// the mark's own group, pandoc writes {\*\footnote} after a separate mark, a custom
// mark is plain superscript text repeated at the start of the note's text.
TEST(RtfReader, FootnotesAreNumberedAndFollowTheText) {
    struct Case {
        const char* name;
        const char* rtf;
        // Body text first, then the footnotes and after them the endnotes, each note on a line of
        // its own.
        const char* text;
    };
    // The custom "*" uses up no number, so the automatic mark after it is 2 and not 3. The endnote
    // comes first in the text but last in the output, and both notes are numbered 1 because the
    // kinds count apart. A note whose text lacks a mark gets one with no space, hence "1body". The
    // inner note's text is dropped while its mark still prints, giving "x1 y". Input that stops
    // inside a note keeps what was read of it.
    const Case cases[] = {
        {"word",
         "{\\rtf1 One{\\cs15\\super \\chftn {\\footnote \\pard\\plain {\\cs15\\super \\chftn } "
         "First.}} two{\\super\\chftn{\\footnote\\pard{\\super\\chftn} Second.\\par}}.\\par}",
         "One1 two2.\r\n1 First.\r\n2 Second."},
        {"pandoc", "{\\rtf1 A{\\super\\chftn}{\\*\\footnote\\chftn\\~\\plain\\pard B}\\par}",
         "A1\r\n1\xC2\xA0"
         "B"},
        {"custom mark takes no number",
         "{\\rtf1 a{\\super\\chftn{\\footnote\\pard{\\super\\chftn} x}} b{\\super *}"
         "{\\footnote\\pard{\\super *} y} c{\\super\\chftn{\\footnote\\pard{\\super\\chftn} z}}}",
         "a1 b* c2\r\n1 x\r\n* y\r\n2 z"},
        {"note text without its mark gets one", "{\\rtf1 a\\chftn{\\footnote body}}",
         "a1\r\n1body"},
        {"endnotes follow the footnotes, numbered apart",
         "{\\rtf1 a{\\super\\chftn{\\footnote\\ftnalt\\pard{\\super\\chftn} end}} "
         "b{\\super\\chftn{\\footnote\\pard{\\super\\chftn} foot}}}",
         "a1 b1\r\n1 foot\r\n1 end"},
        {"note in a table cell",
         "{\\rtf1\\trowd\\cellx1000\\pard\\intbl c{\\super\\chftn{\\footnote\\pard{\\super\\chftn}"
         " n}}\\cell\\row\\pard after\\par}",
         "c1\r\nafter\r\n1 n"},
        {"headers and footers are not page text",
         "{\\rtf1{\\header\\pard Head\\par}{\\footerl\\pard Foot\\par}Body\\par}", "Body"},
        {"cut inside a note", "{\\rtf1 a\\chftn{\\footnote\\pard\\chftn  cut", "a1\r\n1 cut"},
        {"a note inside a note is passed over",
         "{\\rtf1 a\\chftn{\\footnote\\pard\\chftn  x\\chftn{\\footnote inner} y}}",
         "a1\r\n1 x1 y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textOf(c.rtf), c.text);
    }
}

TEST(RtfReader, NotesOwnTheirTextAndMarginsAreKept) {
    RichPage page = readPage(
        "{\\rtf1{\\header\\pard Running head\\par}{\\headerf\\pard First head\\par}"
        "{\\footerr\\pard Right foot\\par}"
        "Text{\\super\\chftn{\\footnote\\pard{\\super\\chftn} Note words.}}\\par}");
    // Headers and footers are kept apart from the items, so only "Text" and the note's mark are
    // counted.
    ASSERT_EQ(page.document.items.size(), 2u);
    const Item& mark = page.document.items[1];
    ASSERT_EQ(mark.kind(), ItemKind::Footnote);
    EXPECT_EQ(mark.label()->text, "1");
    EXPECT_EQ(page.styles.textStyle(mark.label()->textStyle).subSuper, SubSuper::Superscript);
    const Document& body = *mark.note()->document;
    ASSERT_EQ(body.items.size(), 2u);
    // Inside the note, \chftn becomes a reference back to the mark and not another footnote, and
    // it carries the same label.
    EXPECT_EQ(body.items[0].kind(), ItemKind::NoteReference);
    EXPECT_EQ(body.items[0].label()->text, "1");

    std::vector<std::string> margins;
    // The number is the enum value for the pages a margin applies to, which sets \header (0),
    // \footerr (2) and \headerf (3) apart.
    for (const auto& m : page.document.pageMargins)
        margins.push_back(std::string(m.kind == PageMarginKind::Header ? "header " : "footer ") +
                          std::to_string(static_cast<int>(m.pages)) + " " +
                          utf16ToUtf8(plainText(*m.document)));
    EXPECT_EQ(margins, (std::vector<std::string>{"header 0 Running head", "header 3 First head",
                                                 "footer 2 Right foot"}));

    std::vector<std::string> words;
    enumerateWords(page.document, page.styles, [&](std::string_view w) {
        words.emplace_back(w);
        return true;
    });
    // The note's words follow the body's. Neither the label "1" nor any header or footer word is
    // among them.
    EXPECT_EQ(words, (std::vector<std::string>{"Text", "Note", "words"}));
}

TEST(RtfReader, DeepNestingIsALimitNotACrash) {
    // 5000 open groups go past what the reader accepts. The text before them must survive, the x
    // inside them is lost, and something must be reported.
    std::string rtf = "{\\rtf1 kept " + std::string(5000, '{') + "x" + std::string(5000, '}') + "}";
    RichPage page = readPage(rtf);
    EXPECT_FALSE(page.diagnostics.empty());
    EXPECT_EQ(utf16ToUtf8(plainText(page.document)), "kept ");
}

}  // namespace
}  // namespace qb::rich
