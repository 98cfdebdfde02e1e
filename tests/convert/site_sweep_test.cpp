// A book cut short or with a byte overwritten anywhere converts to a site and an EPUB's
// files, or is refused, never more than in proportion to what it holds: every page
// well-formed and free of characters XML forbids.
#include <gtest/gtest.h>

#include <string>

#include "book/book_fixtures.h"
#include "book/packed_stream.h"
#include "convert/book_site.h"
#include "convert/site_output.h"
#include "core/error.h"
#include "core/format_codes.h"
#include "xml_check.h"

namespace qb::convert {
namespace {

// What a conversion may write per byte of the book and of the content it unpacks to,
// and on top of any book (the same bound the converter's fuzz target holds it to).
constexpr uint64_t kBytesPerInputByte = 4096;
constexpr uint64_t kBytesOfAnyBook = 1 << 20;

struct CheckedOutput : SiteOutput {
    uint64_t written = 0;
    std::string fault;
    void write(const std::string& path, std::string_view bytes) override {
        written += bytes.size();
        if (!fault.empty() || !path.ends_with("html")) return;
        if (test::forbiddenCharacterAt(bytes) != std::string_view::npos)
            fault = path + ": a character XML forbids";
        else if (const size_t start = bytes.find("<html"); start != std::string_view::npos)
            if (std::string why = test::xmlFault(std::string(bytes.substr(start))); !why.empty())
                fault = path + " is not well-formed: " + why;
    }
};

// A notebook with a page in RTF, a packed page (whose unpacked bytes are no RVF) and a
// drawing, named with markup.
std::vector<uint8_t> smallBook() {
    Book b = test::emptyBook(40);
    b.hasProperties = true;
    b.properties.switchEverythingOn();
    b.properties.Title = "Sweep <&>";
    NoteNode* part = b.notes.append(nullptr);
    part->record = test::note(1, nkNotebook, u"Part <1> & \"2\"");
    TNoteRecord rtf = test::note(2, nkRichText, u"Page");
    rtf.ContentFormat = kContentRtf;
    const std::string text = "{\\rtf1 words \\u-2 <b>&amp;\\par}";
    rtf.ContentStream.assign(text.begin(), text.end());
    b.notes.append(part)->record = rtf;
    TNoteRecord packed = test::note(3, nkRichText, u"Packed");
    packed.ContentFormat = kContentPackedRvf;
    packed.ContentStream = TCompAlgo_Zip().Pack(rtf.ContentStream.load());
    b.notes.append(part)->record = packed;
    b.notes.append(nullptr)->record = test::note(4, nkDrawing, u"Drawing");
    return writeBookFile(b);
}

uint64_t unpackedContent(const Book& book) {
    uint64_t size = 0;
    book.notes.forEach([&](const NoteNode& node) {
        size += UnpackContent(node.record.ContentStream.load()).bytes.size();
    });
    return size;
}

void expectBoundedSite(const std::vector<uint8_t>& bytes) {
    Result<Book> book = test::load(bytes);
    if (!book.ok()) return;  // refused with a clear error: the loader's sweep checks that
    for (SiteFormat format : {SiteFormat::Html, SiteFormat::Epub}) {
        ConvertOptions options;
        options.format = format;
        options.modified = "2026-01-01T00:00:00Z";
        CheckedOutput output;
        try {
            convertBook(book.value(), options, nullptr, output);
        } catch (const Error&) {
            continue;  // a clear refusal
        }
        EXPECT_EQ(output.fault, "");
        EXPECT_LE(
            output.written,
            kBytesPerInputByte * (bytes.size() + unpackedContent(book.value())) + kBytesOfAnyBook);
    }
}

TEST(SiteSweep, ABookCutOrOverwrittenAnywhereConvertsWithinItsBound) {
    const std::vector<uint8_t> book = smallBook();
    for (size_t at = 0; at <= book.size(); ++at) {
        SCOPED_TRACE(at);
        expectBoundedSite({book.begin(), book.begin() + static_cast<ptrdiff_t>(at)});
        if (at == book.size()) break;
        for (uint8_t value : {uint8_t(0x00), uint8_t(0xFF), uint8_t(book[at] ^ 0x80)}) {
            std::vector<uint8_t> changed = book;
            changed[at] = value;
            expectBoundedSite(changed);
        }
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace qb::convert
