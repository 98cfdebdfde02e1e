// A book of any bytes converted whole, as a site or as the files of an EPUB (the first byte
// chooses), into memory: what is written grows in proportion to the book and the content it
// unpacks to, every page is well-formed and no character XML forbids reaches the markup.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "book/book_loader.h"
#include "book/book_writer.h"
#include "book/packed_stream.h"
#include "book/password.h"
#include "convert/book_site.h"
#include "fuzz_seeds.h"
#include "richtext/document.h"
#include "richtext/rvf_writer.h"
#include "xml_check.h"

namespace {

// What a conversion may write per byte of the book and of its unpacked content, and on top
// of any book: a page of a note repeats a bounded part of the contents, cut-short names
// included, and an escaped character takes up to six bytes.
constexpr uint64_t kBytesPerInputByte = 4096;
constexpr uint64_t kBytesOfAnyBook = 1 << 20;

void fault(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// Counts what is written and checks each page as it arrives.
struct CheckingOutput : qb::convert::SiteOutput {
    uint64_t written = 0;
    void write(const std::string& path, std::string_view bytes) override {
        written += bytes.size();
        if (path.ends_with(".js") || path.starts_with("pictures/")) return;
        if (qb::test::forbiddenCharacterAt(bytes) != std::string_view::npos)
            fault(path + ": a character XML forbids");
        if (path.ends_with("html")) {
            const size_t start = bytes.find("<html");
            if (start == std::string_view::npos) fault(path + ": no <html>");
            if (std::string why = qb::test::xmlFault(std::string(bytes.substr(start)));
                !why.empty())
                fault(path + " is not well-formed: " + why);
        }
    }
};

uint64_t unpackedContent(const qb::Book& book) {
    uint64_t size = 0;
    book.notes.forEach([&](const qb::NoteNode& node) {
        size += qb::UnpackContent(node.record.ContentStream.load()).bytes.size();
    });
    return size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    qb::LoadOptions load;
    load.password = "pw";
    auto book = qb::LoadBook(qb::SharedBytes(std::vector<uint8_t>(data + 1, data + size)), load);
    if (!book.ok()) return 0;
    qb::convert::ConvertOptions options;
    options.format = data[0] & 1 ? qb::convert::SiteFormat::Epub : qb::convert::SiteFormat::Html;
    options.notePassword = "pw";
    options.modified = "2026-01-01T00:00:00Z";
    CheckingOutput output;
    qb::convert::convertBook(book.value(), options, nullptr, output);
    const uint64_t input = size + unpackedContent(book.value());
    if (output.written > kBytesPerInputByte * input + kBytesOfAnyBook)
        fault(std::to_string(output.written) + " bytes written for " + std::to_string(input));
    return 0;
}

namespace {

qb::NoteNode* addNote(qb::Book& book, qb::NoteNode* parent, int32_t id, int32_t kind,
                      std::u16string name) {
    qb::NoteNode* node = book.notes.append(parent);
    node->record.NoteId = id;
    node->record.Kind = kind;
    node->record.Name = std::move(name);
    return node;
}

std::vector<uint8_t> rtf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

qb::Book emptyBook() {
    qb::Book book;
    book.version = 40;
    book.hasProperties = true;
    book.properties.switchEverythingOn();
    book.properties.Title = "Seed";
    return book;
}

// Pages of every kind of text, a notebook, a protected note and a bookmark.
qb::Book bookOfKinds() {
    qb::Book book = emptyBook();
    // Small pages: the rich-text target fuzzes what pages hold, this one the whole book.
    qb::rich::Document text;
    text.append(qb::rich::TextRun{u"words & <more>", true, ""});
    const std::vector<uint8_t> rvf = qb::rich::writeRvf(text, nullptr);
    qb::NoteNode* notebook = addNote(book, nullptr, 1, qb::nkNotebook, u"Part");
    addNote(book, notebook, 2, qb::nkRichText, u"Page")->record.ContentStream = rvf;
    qb::NoteNode* packed = addNote(book, notebook, 3, qb::nkRichText, u"Packed");
    packed->record.ContentFormat = qb::kContentPackedRvf;
    packed->record.ContentStream = qb::TCompAlgo_Zip().Pack(rvf);
    qb::NoteNode* secret = addNote(book, nullptr, 4, qb::nkRichText, u"Secret");
    secret->record.ContentFormat = qb::kContentRtf;
    secret->record.ContentStream = rtf("{\\rtf1 hidden \\u-2 \\u-1 words\\par}");
    secret->record.changeRare().Password = qb::ScramblePassword("pw");
    qb::TBookmarkRecord mark;
    mark.NoteId = 2;
    mark.Name = "Mark";
    book.bookmarks.push_back(mark);
    return book;
}

// More notes of one level than a page lists, and a chain deeper than a page opens.
qb::Book bookOfShapes() {
    qb::Book book = emptyBook();
    int32_t id = 0;
    for (int i = 0; i < 20; ++i) {
        qb::NoteNode* node = addNote(book, nullptr, ++id, qb::nkRichText, u"Note");
        node->record.ContentFormat = qb::kContentRtf;
        node->record.ContentStream = rtf("{\\rtf1 w\\par}");
    }
    qb::NoteNode* parent = nullptr;
    for (int depth = 0; depth < 9; ++depth)
        parent = addNote(book, parent, ++id, qb::nkNotebook, u"Level \uFFFE<&>");
    return book;
}

std::vector<uint8_t> withFormat(uint8_t format, const qb::Book& book) {
    std::vector<uint8_t> seed{format};
    const std::vector<uint8_t> file = qb::writeBookFile(book);
    seed.insert(seed.end(), file.begin(), file.end());
    return seed;
}

}  // namespace

std::vector<std::vector<uint8_t>> qbFuzzSeeds() {
    return {withFormat(0, bookOfKinds()), withFormat(1, bookOfKinds()),
            withFormat(0, bookOfShapes()), withFormat(1, bookOfShapes())};
}
