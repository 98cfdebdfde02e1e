// The hand-built examples of the format notes, read as their notes say they must be,
// and the damage their notes suggest.
#include <gtest/gtest.h>

#include "richtext/rich_dump.h"
#include "richtext/rich_page.h"
#include "richtext/rvf_reader.h"
#include "test_data.h"

namespace qb::rich {
namespace {

using test::exampleFile;

// The model of a file with the styles it brings (the fallback sheet when it has none).
std::string modelOf(const std::vector<uint8_t>& bytes, Diagnostics* diagnostics = nullptr) {
    RvfContent content = readRvf(bytes);
    StyleSheet sheet = StyleSheet::fallback();
    // Only the text styles are taken over, so paragraph and list styles stay those of the fallback
    // sheet.
    if (content.textStyles) sheet.textStyles = *content.textStyles;
    // A caller that passes no pointer expects an undamaged file, and any diagnostic then fails the
    // test. The message operand is evaluated only on failure, so diagnostics[0] is not touched
    // when the list is empty.
    if (diagnostics)
        *diagnostics = content.diagnostics;
    else
        EXPECT_TRUE(content.diagnostics.empty()) << content.diagnostics[0].message;
    return dumpDocument(content.document, sheet);
}

// Works on raw bytes held in a std::string, so binary files pass through unchanged outside the
// match. A pattern that is not found fails the test and returns the bytes as they were; without
// that check a changed example file would turn a damage case into a plain read.
std::vector<uint8_t> replaceFirst(std::vector<uint8_t> bytes, const std::string& from,
                                  const std::string& to) {
    std::string text(bytes.begin(), bytes.end());
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return {text.begin(), text.end()};
}

TEST(RvfExamples, ParagraphsContinuationsAndMultiStringRecords) {
    // In the dump, P and a number open a paragraph with that paragraph style, and an indented line
    // continues it, so "world" belongs to the first paragraph.
    EXPECT_EQ(modelOf(exampleFile("01-paragraphs-styles.rvf")),
              "P0: text s0 \"Hello, \"\n"
              "  text s1 \"world\"\n"
              "P1: text s0 \"Second paragraph.\"\n"
              "P1: text s0 \"Third paragraph, same style.\"\n");
}

TEST(RvfExamples, EmbeddedStylesAreRead) {
    auto content = readRvf(exampleFile("01-paragraphs-styles.rvf"));
    // The three lists are optional and are dereferenced below, hence the ASSERT. A list that is
    // stored but empty, as the list styles are here, differs from one that is absent.
    ASSERT_TRUE(content.textStyles && content.paraStyles && content.listStyles);
    ASSERT_EQ(content.textStyles->size(), 2u);
    EXPECT_EQ((*content.textStyles)[1].name, "Bold text");
    EXPECT_TRUE((*content.textStyles)[1].bold());
    EXPECT_EQ((*content.textStyles)[1].size, 10);
    ASSERT_EQ(content.paraStyles->size(), 2u);
    EXPECT_EQ((*content.paraStyles)[1].alignment, Alignment::Center);
    EXPECT_TRUE(content.listStyles->empty());
}

TEST(RvfExamples, CheckpointsPictureAndQuotedTagInBinaryForm) {
    // The dump escapes quotes inside a tag, so the three backslashes and quote in this literal
    // stand for \" in the dump and a bare quote in the tag itself.
    EXPECT_EQ(modelOf(exampleFile("02-picture-checkpoint-link.rvf")),
              "P0: [checkpoint \"intro\"] text s0 unicode \"See the picture: \"\n"
              "  picture name=\"pic1\" class=TPngImage bytes=69 valign=0\n"
              "  text s1 tag=\"https://example.com/a?q=\\\"x\\\"\" unicode \"example link\"\n"
              "end checkpoint \"end\"\n");
    auto content = readRvf(exampleFile("02-picture-checkpoint-link.rvf"));
    EXPECT_TRUE(content.document.endCheckpoint->raiseEvent);
    const auto& link = (*content.textStyles)[1];
    EXPECT_TRUE(link.jump);
    EXPECT_EQ(link.color, 0xFF0000);
}

TEST(RvfExamples, TableWithMergedRowAndNestedCellDocuments) {
    // The span is columns x rows. The merged cell covers (0,1), so that place has no entry.
    EXPECT_EQ(modelOf(exampleFile("03-table-merged.rvf")),
              "P0: text s0 \"Before the table\"\n"
              "P0: table 2x2 border=1 cell-border=1\n"
              "    cell(0,0) span=2x1\n"
              "        P0: text s0 \"Merged top row\"\n"
              "    cell(1,0)\n"
              "        P0: text s0 \"Bottom left\"\n"
              "    cell(1,1)\n"
              "        P0: text s0 \"Bottom right\"\n"
              "P0: text s0 \"After the table\"\n");
}

TEST(RvfExamples, UnicodeRawAndHexFormsGiveTheSameModel) {
    // Both files are held against this one text and not against each other, so a mistake shared by
    // the two forms would still show. "L:" marks a new line within the same paragraph.
    std::string expected =
        "P0: text s0 unicode \"Grüße, мир\"\n"
        "P0: text s0 unicode \"日本語 😀\"\n"
        "L: text s0 unicode \"second line, same paragraph\"\n";
    EXPECT_EQ(modelOf(exampleFile("04-unicode-binary.rvf")), expected);
    EXPECT_EQ(modelOf(exampleFile("04-unicode-hex.rvf")), expected);
}

TEST(RvfExamples, BareLineFeedsReadLikeCrLfInTextForm) {
    auto bytes = exampleFile("01-paragraphs-styles.rvf");
    std::string text(bytes.begin(), bytes.end()), bare;
    // Dropping every CR is possible only because this file is in text form; in a binary one the
    // same byte could be part of the data.
    for (char c : text)
        if (c != '\r') bare.push_back(c);
    EXPECT_EQ(modelOf({bare.begin(), bare.end()}), modelOf(bytes));
}

TEST(RvfExamples, WithoutStoredStylesTheFallbackSheetApplies) {
    auto bytes = exampleFile("01-paragraphs-styles.rvf");
    std::string text(bytes.begin(), bytes.end());
    // Cuts away everything before the first text record, the stored styles included. If that
    // record were not found, substr would throw.
    text = text.substr(text.find("0 1 0 0 0 0\r\n"));
    RichPage page;
    page.styles = StyleSheet::fallback();
    insertRvf(page, std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(page.styles.textStyles.size(), 6u);
    // Item 1 is "world" with style number 1. The file's own sheet calls that style "Bold text", so
    // "Heading" shows the number was resolved in the page's sheet, which still has its six styles.
    EXPECT_EQ(page.styles.textStyle(page.document.items[1].styleNo).name, "Heading");
}

struct DamageCase {
    const char* name;
    const char* file;
    std::string from;
    std::string to;
    const char* expectedModel;  // what is kept
    ErrorCode code;             // of the first diagnostic
};

TEST(RvfExamples, DamageIsReportedAndWhatWasReadIsKept) {
    // Each case makes one change and lists what must survive it. A count raised from 2 to 3 keeps
    // both real strings. Bad hex leaves an empty item, and the line after it is still read. In the
    // table, the first cell loses its two-column span, so three cells face four grid places: they
    // move up in order and an empty one fills (1,1). The record of type -77 is passed over
    // together with its one string, and reading goes on at the next record.
    const DamageCase cases[] = {
        {"declared string missing", "01-paragraphs-styles.rvf", "0 2 1 0 0 0", "0 3 1 0 0 0",
         "P0: text s0 \"Hello, \"\n  text s1 \"world\"\nP1: text s0 \"Second paragraph.\"\n"
         "P1: text s0 \"Third paragraph, same style.\"\n",
         ErrorCode::Truncated},
        {"LF before binary styles", "02-picture-checkpoint-link.rvf", "RVStyle1\r\n", "RVStyle1\n",
         "P0: [checkpoint \"intro\"] text s0 unicode \"See the picture: \"\n"
         "  picture name=\"pic1\" class=TPngImage bytes=69 valign=0\n"
         "  text s1 tag=\"https://example.com/a?q=\\\"x\\\"\" unicode \"example link\"\n"
         "end checkpoint \"end\"\n",
         ErrorCode::Inconsistent},
        {"odd hex in Unicode text", "04-unicode-hex.rvf", "E5652C679E8A20003DD800DE",
         "E5652C679E8A20003DD800D",
         "P0: text s0 unicode \"Grüße, мир\"\nP0: text s0 unicode \"\"\n"
         "L: text s0 unicode \"second line, same paragraph\"\n",
         ErrorCode::Inconsistent},
        {"too few cells for the grid", "03-table-merged.rvf",
         std::string("\x01\x02\x02\x02\x01\x02TD", 8), std::string("\x01\x02\x01\x02\x01\x02TD", 8),
         "P0: text s0 \"Before the table\"\nP0: table 2x2 border=1 cell-border=1\n"
         "    cell(0,0)\n        P0: text s0 \"Merged top row\"\n"
         "    cell(0,1)\n        P0: text s0 \"Bottom left\"\n"
         "    cell(1,0)\n        P0: text s0 \"Bottom right\"\n"
         "    cell(1,1)\n        P0: text s0 \"\"\n"
         "P0: text s0 \"After the table\"\n",
         ErrorCode::Inconsistent},
        {"unknown record type", "01-paragraphs-styles.rvf", "1 1 -1 1 0 0\r\nworld\r\n",
         "-77 1 0 0 0 0\r\nstuff\r\n",
         "P0: text s0 \"Hello, \"\nP1: text s0 \"Second paragraph.\"\n"
         "P1: text s0 \"Third paragraph, same style.\"\n",
         ErrorCode::Unsupported},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Diagnostics diagnostics;
        // The damaged bytes are kept in a variable because the offset check below needs their
        // size, which may differ from the example's.
        auto bytes = replaceFirst(exampleFile(c.file), c.from, c.to);
        EXPECT_EQ(modelOf(bytes, &diagnostics), c.expectedModel);
        ASSERT_FALSE(diagnostics.empty());
        EXPECT_EQ(diagnostics[0].code, c.code) << diagnostics[0].message;
        // At the damage: past the first record, at most the end of the data.
        EXPECT_GT(diagnostics[0].offset, 0) << diagnostics[0].message;
        EXPECT_LE(diagnostics[0].offset, static_cast<int64_t>(bytes.size()));
    }
}

TEST(RvfExamples, TruncationKeepsWhatCameBefore) {
    struct Cut {
        const char* file;
        size_t keep;
        size_t expectedItems;
    };
    // Inside the PNG payload; right after the first U+2029 of the binary Unicode file.
    for (auto cut : {Cut{"02-picture-checkpoint-link.rvf", 0x150, 1},
                     Cut{"04-unicode-binary.rvf", 0x7F, 1}, Cut{"03-table-merged.rvf", 0x100, 1}}) {
        SCOPED_TRACE(cut.file);
        auto bytes = exampleFile(cut.file);
        bytes.resize(cut.keep);
        auto content = readRvf(bytes);
        // The first item is complete in each cut file. Nothing of the item that follows may be
        // counted, so a half-read picture or table does not appear in the document.
        EXPECT_EQ(content.document.items.size(), cut.expectedItems);
        // A shortened file must be reported even when the cut falls exactly between two
        // paragraphs, as in the binary Unicode case.
        ASSERT_FALSE(content.diagnostics.empty());
    }
}

}  // namespace
}  // namespace qb::rich
