// Our writer's RVF, read back by our reader, in both of the format's forms.
#include <gtest/gtest.h>

#include "richtext/rich_dump.h"
#include "richtext/rvf_reader.h"
#include "richtext/rvf_writer.h"
#include "richtext/sample_documents.h"

namespace qb::rich {
namespace {

// A style list the file did not hold becomes an empty list, so content read from a file without
// styles still gives a usable sheet.
StyleSheet sheetOf(const RvfContent& content) {
    StyleSheet sheet;
    sheet.textStyles = content.textStyles.value_or(std::vector<TextStyle>{});
    sheet.paraStyles = content.paraStyles.value_or(std::vector<ParaStyle>{});
    sheet.listStyles = content.listStyles.value_or(std::vector<ListStyle>{});
    return sheet;
}

TEST(RvfRoundTrip, EveryItemKindSurvivesBothForms) {
    RichPage page = sampleRichPage();
    std::string expectedModel = dumpDocument(page.document, page.styles);
    std::string expectedStyles = dumpStyles(page.styles);
    // The expected dumps are taken once, before the loop, so the binary and the text form are held
    // to the same strings and thereby to each other.
    for (bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        RvfWriteOptions options;
        options.binary = binary;
        auto bytes = writeRvf(page.document, &page.styles, options);
        RvfContent content = readRvf(bytes);
        // The message after << is evaluated only when the check fails, so diagnostics[0] is not
        // touched while the list is empty.
        EXPECT_TRUE(content.diagnostics.empty()) << content.diagnostics[0].message;
        StyleSheet sheet = sheetOf(content);
        // Numbering is worked out from the styles just read back, not from the page's own sheet,
        // and before the document is dumped.
        computeNumbering(content.document, sheet);
        EXPECT_EQ(dumpStyles(sheet), expectedStyles);
        EXPECT_EQ(dumpDocument(content.document, sheet), expectedModel);
        // ASSERT rather than EXPECT, because the next lines dereference both.
        ASSERT_TRUE(content.document.background && content.document.layout);
        EXPECT_EQ(content.document.background->color, 0xF8FFFF);
        EXPECT_EQ(content.document.layout->leftMargin, 12);
    }
}

TEST(RvfRoundTrip, StylesKeepEveryPropertyTheWriterStores) {
    RichPage page = sampleRichPage();
    auto content = readRvf(writeRvf(page.document, &page.styles));
    StyleSheet sheet = sheetOf(content);
    // The sizes must agree before the loop, which indexes both lists with the same i.
    ASSERT_EQ(sheet.textStyles.size(), page.styles.textStyles.size());
    for (size_t i = 0; i < sheet.textStyles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(sheet.textStyles[i].looksLike(page.styles.textStyles[i]));
        // The name needs a check of its own: two styles can look alike under different names, as
        // the style merge tests rely on.
        EXPECT_EQ(sheet.textStyles[i].name, page.styles.textStyles[i].name);
    }
    ASSERT_EQ(sheet.paraStyles.size(), page.styles.paraStyles.size());
    for (size_t i = 0; i < sheet.paraStyles.size(); ++i)
        EXPECT_TRUE(sheet.paraStyles[i].looksLike(page.styles.paraStyles[i])) << i;
    // Exactly one list style is expected, which also makes index 0 valid below.
    ASSERT_EQ(sheet.listStyles.size(), 1u);
    EXPECT_TRUE(sheet.listStyles[0].looksLike(page.styles.listStyles[0]));
}

TEST(RvfRoundTrip, NumberingIsComputedFromTheListAndSequenceDefinitions) {
    RichPage page = sampleRichPage();
    std::vector<std::u16string> markers;
    std::string sequence, footnote;
    for (const auto& item : page.document.items) {
        // get_if gives null for the other payloads, so markers gathers the list markers in
        // document order.
        if (auto* m = std::get_if<ListMarker>(&item.payload)) markers.push_back(m->text);
        if (item.kind() == ItemKind::Sequence) sequence = item.label()->text;
        if (item.kind() == ItemKind::Footnote) footnote = item.label()->text;
    }
    // The two numbered items count up, and the third marker is a bullet, U+2022, which takes no
    // number.
    EXPECT_EQ(markers, (std::vector<std::u16string>{u"1.", u"2.", u"\u2022"}));
    EXPECT_EQ(sequence, "Fig. 1");
    EXPECT_EQ(footnote, "1");
}

TEST(RvfRoundTrip, EmptyDocumentWritesItsRecordsAndReadsBackEmpty) {
    Document empty;
    // A null sheet is allowed when writing.
    auto content = readRvf(writeRvf(empty, nullptr));
    EXPECT_TRUE(content.document.items.empty());
    EXPECT_TRUE(content.diagnostics.empty());
    // No bytes at all also read as an empty document, not as an error.
    EXPECT_TRUE(readRvf({}).document.items.empty());
}

}  // namespace
}  // namespace qb::rich
