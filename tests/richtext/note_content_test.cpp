// A note's content by its format code: packed RVF, RTF, plain RVF.
#include <gtest/gtest.h>

#include "book/packed_stream.h"
#include "core/code_page.h"
#include "richtext/note_content.h"
#include "richtext/text_export.h"
#include "test_data.h"

namespace qb::rich {
namespace {

// Loads content under a format code and returns its plain text, expecting no diagnostics at all,
// so every call also checks that the load was clean. The message is put together only when that
// expectation fails, so the index never meets an empty list.
std::string textOf(int format, const std::vector<uint8_t>& stream) {
    RichPage page;
    page.styles = StyleSheet::hiddenEditorDefaults();
    LoadNoteContent(format, stream, page);
    EXPECT_TRUE(page.diagnostics.empty()) << page.diagnostics[0].message;
    return utf16ToUtf8(plainText(page.document));
}

std::vector<uint8_t> packed(const std::vector<uint8_t>& data) {
    return TCompAlgo_Zip().Pack(data);
}

TEST(NoteContent, EveryExampleReadsTheSamePlainAndPacked) {
    for (const char* name :
         {"01-paragraphs-styles.rvf", "02-picture-checkpoint-link.rvf", "03-table-merged.rvf",
          "04-unicode-binary.rvf", "04-unicode-hex.rvf"}) {
        SCOPED_TRACE(name);
        auto rvf = test::exampleFile(name);
        std::string plain = textOf(0, rvf);
        // Without this check the comparisons below could all pass on empty texts.
        EXPECT_FALSE(plain.empty());
        // Code 25 unpacks the content first. Codes 0 and 1 read it as it stands, and so does 99,
        // which shows that a code with no reader of its own is treated as plain RVF.
        EXPECT_EQ(textOf(25, packed(rvf)), plain);
        EXPECT_EQ(textOf(1, rvf), plain);
        EXPECT_EQ(textOf(99, rvf), plain);
    }
}

TEST(NoteContent, FormatCodesChooseTheReader) {
    auto rtf = test::bytesOf("{\\rtf1 Hello RTF}");
    EXPECT_EQ(textOf(35, rtf), "Hello RTF");
    // Content marked packed that is not packed is read as stored.
    auto rvf = test::exampleFile("01-paragraphs-styles.rvf");
    // textOf() expects no diagnostics, so this fallback has to be silent, unlike the one for a
    // damaged packed stream in the next test.
    EXPECT_EQ(textOf(25, rvf), textOf(0, rvf));
    EXPECT_EQ(textOf(25, {}), "");
    EXPECT_EQ(textOf(35, {}), "");
}

TEST(NoteContent, PackedContentThatDoesNotUnpackIsReadAsStoredAndReported) {
    auto stream = packed(test::exampleFile("01-paragraphs-styles.rvf"));
    stream.resize(stream.size() / 2);  // the zlib stream ends too early
    RichPage page;
    LoadNoteContent(kContentPackedRvf, stream, page);
    ASSERT_FALSE(page.diagnostics.empty());
    // The page says why, as the unpacker does: the block that ends too early.
    Result<std::vector<uint8_t>> why = TCompAlgo_Zip().Unpack(stream);
    // The same cut stream is unpacked directly, so that the page's code and offset are compared
    // with the unpacker's own answer and not with fixed numbers.
    ASSERT_FALSE(why.ok());
    EXPECT_EQ(page.diagnostics[0].code, why.error().code());
    EXPECT_EQ(page.diagnostics[0].offset, why.error().offset());
    EXPECT_GT(page.diagnostics[0].offset, 0);
    EXPECT_NE(page.diagnostics[0].message.find("read as stored"), std::string::npos);
}

TEST(NoteContent, NotesReadAsTheirBytesDoAndContentThatUnpacksTooFarIsDamage) {
    TNoteRecord note;
    note.ContentFormat = kContentPackedRvf;
    note.ContentStream = packed(test::exampleFile("01-paragraphs-styles.rvf"));
    const RichPage read = loadSharedPage(note.ContentFormat, note.ContentStream.load());
    EXPECT_EQ(read.document.items.size(), 4u);
    EXPECT_EQ(plainText(read.document),
              plainText(loadPage(kContentPackedRvf, note.ContentStream.load()).document));

    // Blocks of zeros that unpack about a thousand to one, far past what their size allows.
    const std::vector<uint8_t> block = packed(std::vector<uint8_t>(65536, 0));
    std::vector<uint8_t> blocks;
    // Each block is well formed by itself. Together they would unpack to 1000 × 65,536 bytes,
    // about 65 million, so it is the total growth that has to be refused.
    for (int i = 0; i < 1000; ++i) blocks.insert(blocks.end(), block.begin(), block.end());
    note.ContentStream = blocks;
    const RichPage damaged = loadSharedPage(note.ContentFormat, note.ContentStream.load());
    // Unlike a stream that ends too early, this content is not read as stored: the page stays
    // empty and has a single diagnostic.
    EXPECT_TRUE(damaged.document.items.empty());
    ASSERT_EQ(damaged.diagnostics.size(), 1u);
    EXPECT_EQ(damaged.diagnostics[0].code, ErrorCode::LimitExceeded);
}

TEST(NoteContent, LoadPageMergesIntoThePageSheet) {
    RichPage page = loadPage(0, test::exampleFile("01-paragraphs-styles.rvf"));
    ASSERT_EQ(page.document.items.size(), 4u);
    // The items' style numbers point into the page's own sheet after the merge, so the styles are
    // looked up there.
    const TextStyle& bold = page.styles.textStyle(page.document.items[1].styleNo);
    EXPECT_TRUE(bold.bold());
    EXPECT_EQ(bold.size, 10);  // as stored: zoom is the bridge's
    EXPECT_EQ(page.styles.textStyles[0].fontName, "Verdana");
    EXPECT_EQ(page.styles.paraStyle(page.document.items[2].paraNo).alignment, Alignment::Center);
}

}  // namespace
}  // namespace qb::rich
