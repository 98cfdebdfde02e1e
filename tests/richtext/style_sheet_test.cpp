// Styles a document brings are merged into the page's sheet; zoom scales text sizes.
#include <gtest/gtest.h>

#include "richtext/rich_page.h"
#include "richtext/rvf_writer.h"

namespace qb::rich {
namespace {

TEST(StyleMerge, EqualStylesAreReusedNewOnesAppendedAndItemsRemapped) {
    RichPage page;
    page.styles = StyleSheet::hiddenEditorDefaults();  // "Normal text" Arial, Unicode
    StyleSheet fileStyles;
    // Both file styles start as copies of the page's style 0, so they differ from it just in what
    // is set here.
    TextStyle bold = page.styles.textStyles[0];
    bold.name = "Bold";
    bold.fontStyle = kBold;
    // Only the name differs, and a name does not count when styles are compared, so this one has
    // to map to the page's style 0.
    TextStyle normal = page.styles.textStyles[0];
    normal.name = "Another name, same look";
    fileStyles.textStyles = {bold, normal};
    ParaStyle centred;
    centred.alignment = Alignment::Center;
    ParaStyle right;
    right.alignment = Alignment::Right;
    // The order is chosen so that file numbers and page numbers disagree: file style 0 is the new
    // one and file style 1 the one the page already has.
    fileStyles.paraStyles = {right, centred};
    Document doc;
    // Item 0 uses the file's text and paragraph styles 0, and item 1 uses its styles 1.
    for (int i = 0; i < 2; ++i) {
        Item& item = doc.append(TextRun{u"x", true, ""});
        item.styleNo = i;
        item.paraNo = i;
    }
    insertRvf(page, writeRvf(doc, &fileStyles));
    EXPECT_TRUE(page.diagnostics.empty());
    ASSERT_EQ(page.styles.textStyles.size(), 2u);
    EXPECT_TRUE(page.styles.textStyles[1].bold());
    ASSERT_EQ(page.styles.paraStyles.size(), 3u);  // "Right" appended, "Centered" reused
    EXPECT_EQ(page.styles.paraStyles[2].alignment, Alignment::Right);
    // Text styles swap numbers: the file's 0 (bold) was appended as 1, and its 1 (normal) became
    // 0. Items that kept their file numbers would fail here. For paragraphs the file's 0 became 2,
    // while its 1 stays 1.
    EXPECT_EQ(page.document.items[0].styleNo, 1);
    EXPECT_EQ(page.document.items[0].paraNo, 2);
    EXPECT_EQ(page.document.items[1].styleNo, 0);
    EXPECT_EQ(page.document.items[1].paraNo, 1);
}

TEST(StyleMerge, UnknownStyleNumbersBecomeZeroWithADiagnostic) {
    RichPage page;
    page.styles = StyleSheet::hiddenEditorDefaults();
    Document doc;
    // The document is written without a sheet, so nothing in the file defines style 9, and the
    // page has just one text style.
    doc.append(TextRun{}).styleNo = 9;
    insertRvf(page, writeRvf(doc, nullptr));
    EXPECT_EQ(page.document.items[0].styleNo, 0);
    EXPECT_EQ(page.diagnostics.size(), 1u);
}

TEST(StyleMerge, SecondLoadAppendsItemsAndReusesStyles) {
    RichPage page;
    page.styles = StyleSheet::hiddenEditorDefaults();
    StyleSheet fileStyles = StyleSheet::fallback();
    Document doc;
    doc.append(TextRun{}).styleNo = 1;
    auto bytes = writeRvf(doc, &fileStyles);
    insertRvf(page, bytes);
    // The count is taken after the first load, which may append styles; the second load of the
    // same bytes must then add none.
    size_t styles = page.styles.textStyles.size();
    insertRvf(page, bytes);
    EXPECT_EQ(page.styles.textStyles.size(), styles);
    ASSERT_EQ(page.document.items.size(), 2u);
    // Both copies of the item have to end at the same page style.
    EXPECT_EQ(page.document.items[0].styleNo, page.document.items[1].styleNo);
}

TEST(Zoom, ScalesTruncatesAndKeepsAtLeastFour) {
    struct Case {
        int size, percent, expected;
    };
    // The size is size * percent / 100 with the fraction dropped, then raised to 4 if smaller. So
    // 7 at 110 is 7.7 and gives 7, 11 at 55 is 6.05 and gives 6, and 10 at 20 is 2 and gives 4.
    // The lower limit holds without zoom too: 3 at 100 gives 4.
    for (auto c :
         {Case{10, 100, 10}, Case{10, 150, 15}, Case{10, 20, 4}, Case{7, 110, 7}, Case{7, 70, 4},
          Case{10, 30, 4}, Case{3, 100, 4}, Case{12, 1000, 120}, Case{11, 55, 6}}) {
        SCOPED_TRACE(std::to_string(c.size) + " at " + std::to_string(c.percent));
        EXPECT_EQ(zoomedSize(c.size, c.percent), c.expected);
    }
}

}  // namespace
}  // namespace qb::rich
