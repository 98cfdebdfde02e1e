// A converted book grows in proportion to the book, whatever its shape: pages list a
// bounded part of the contents, and a conversion stops at the limit it is given.
#include <gtest/gtest.h>

#include <string>

#include "book/book_fixtures.h"
#include "convert/book_site.h"
#include "convert/memory_output.h"
#include "core/error.h"

namespace qb::convert {
namespace {

// Each note carries the same 17 bytes of RTF, so the shapes differ only in how many notes there
// are, their levels and their names. ContentFormat has to agree with the bytes placed in
// ContentStream.
TNoteRecord rtfNote(int32_t id, const std::u16string& name) {
    TNoteRecord note = test::note(id, nkRichText, name);
    note.ContentFormat = kContentRtf;
    const std::string rtf = "{\\rtf1 words\\par}";
    note.ContentStream.assign(rtf.begin(), rtf.end());
    return note;
}

// Both callbacks are plain function pointers, which lambdas without captures convert to, so a
// level or a name can depend on nothing but the index.
struct Shape {
    const char* name;
    int notes;
    // The level of note `i` (from 0) and its name.
    int32_t (*level)(int i);
    std::u16string (*title)(int i);
};

std::u16string sameName(int) {
    return u"Note";
}

// The letter comes round again after 26 notes, so notes 0 and 26 share one 2000-character name.
std::u16string longName(int i) {
    return std::u16string(2000, char16_t(u'a' + i % 26));
}

const Shape kShapes[] = {
    {"siblings at the top, named alike", 1500, [](int) { return 0; }, sameName},
    {"children of one notebook", 1500, [](int i) { return i == 0 ? 0 : 1; }, sameName},
    {"a chain of notes", 1000, [](int i) { return i; }, sameName},
    {"siblings of long names", 300, [](int) { return 0; }, longName},
};

size_t sizeOf(const test::MemoryOutput& output) {
    size_t size = 0;
    for (const auto& [path, bytes] : output.files) size += bytes.size();
    return size;
}

Book loadedBook(const std::vector<uint8_t>& bytes) {
    Result<Book> book = test::load(bytes);
    EXPECT_TRUE(book.ok());
    return std::move(book.value());
}

TEST(SiteGrowth, OutputGrowsInProportionToTheBookWhateverItsShape) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        BookWriter writer(test::emptyBook(40));
        for (int i = 0; i < shape.notes; ++i)
            writer.addNote(rtfNote(i + 1, shape.title(i)), shape.level(i));
        const std::vector<uint8_t> file = writer.bookFile();
        const Book book = loadedBook(file);
        ASSERT_EQ(book.notes.size(), static_cast<size_t>(shape.notes));
        test::MemoryOutput output;
        const ConvertReport report = convertBook(book, {}, nullptr, output);
        EXPECT_EQ(report.notesWritten, shape.notes);
        // For 1500 notes the first term is 6,144,000 bytes. Pages that each listed all the notes
        // would hold 1500 * 1500 = 2,250,000 links, 22.5 MB at only 10 bytes a link. The second
        // term leaves room for long names, which make the book file itself larger.
        EXPECT_LE(sizeOf(output), 4096 * book.notes.size() + 4 * file.size());
        // Every note's page still finds itself in its contents.
        size_t marked = 0;
        // A file adds one however often the mark occurs in it, so this counts pages, not marks.
        for (const auto& [path, bytes] : output.files)
            marked += bytes.find("aria-current=\"page\"") != std::string::npos;
        EXPECT_EQ(marked, book.notes.size());
        // The title page still lists every note.
        size_t links = 0;
        const std::string& index = output.files["index.html"];
        // Searching again from at + 1 steps past the link just found. The total takes in all links
        // of the page, so an extra link to anything but a note would fail the comparison too.
        for (size_t at = index.find("<a href="); at != std::string::npos;
             at = index.find("<a href=", at + 1))
            ++links;
        EXPECT_EQ(links, book.notes.size());
    }
}

TEST(SiteGrowth, AConversionStopsAtItsLimitAndSaysWhy) {
    BookWriter writer(test::emptyBook(40));
    for (int i = 0; i < 200; ++i) writer.addNote(rtfNote(i + 1, u"Note"), 0);
    const Book book = loadedBook(writer.bookFile());
    for (SiteFormat format : {SiteFormat::Html, SiteFormat::Epub}) {
        SCOPED_TRACE(format == SiteFormat::Html ? "html" : "epub");
        ConvertOptions options;
        options.format = format;
        // The limit has to lie below what 200 notes convert to in either format, or no error comes
        // and ADD_FAILURE reports it.
        options.maxOutputBytes = 50'000;
        options.outputLimitNote = "raise it with --more";
        test::MemoryOutput output;
        try {
            convertBook(book, options, nullptr, output);
            ADD_FAILURE() << "no error at the limit";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), ErrorCode::LimitExceeded);
            EXPECT_EQ(e.detail(),
                      "the converted book would be larger than 50000 bytes; raise it with --more");
        }
        // The output keeps what was written before the throw, so the limit must be checked before
        // the write that would cross it, not after.
        EXPECT_LE(sizeOf(output), 50'000u);
    }
}

}  // namespace
}  // namespace qb::convert
