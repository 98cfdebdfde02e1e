#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/book_format.h"
#include "book/book_loader.h"
#include "book/book_writer.h"
#include "book/packed_stream.h"
#include "book/password.h"
#include "core/byte_reader.h"
#include "private_folder.h"

namespace qb::test {

// A note with the fields every version stores.
inline TNoteRecord note(int32_t id, int32_t kind, const std::u16string& name) {
    TNoteRecord r;
    r.NoteId = id;
    r.Kind = kind;
    r.Name = name;
    r.Created = 40000.25;
    return r;
}

inline Book emptyBook(int version) {
    Book b;
    b.version = version;
    return b;
}

// Writes `book`'s header and the notes with the levels given.
inline std::vector<uint8_t> bookWithLevels(
    const Book& book, const std::vector<std::pair<TNoteRecord, int32_t>>& notes) {
    BookWriter w(book);
    for (const auto& [n, level] : notes) w.addNote(n, level);
    return w.bookFile();
}

// Where each note record of the book's tree starts in its book file, and where the last
// one ends.
inline std::vector<int64_t> recordBoundaries(const Book& book) {
    std::vector<int64_t> starts;
    std::vector<std::pair<TNoteRecord, int32_t>> notes;
    auto end = [&] {
        return static_cast<int64_t>(bookWithLevels(book, notes).size()) - format::kTrailerSize;
    };
    book.notes.forEach([&](const NoteNode& node) {
        starts.push_back(end());
        notes.push_back({node.record, node.depth()});
    });
    starts.push_back(end());
    return starts;
}

// Every kind of note, packed and RTF content, a protected note, icons and thumbnails,
// properties with pictures, bookmarks and flags: as much as the version stores.
inline Book sampleLikeBook(int version) {
    Book b = emptyBook(version);
    b.initialNoteId = 2;
    if (version >= 30) {
        b.hasProperties = true;
        b.properties.Title = "Sweep";
        b.splashPicture.assign(40, 0xD8);
        b.logoPicture.assign(30, 'B');
        b.navigatorBackground.assign(20, 'M');
        TBookmarkRecord mark;
        mark.Name = "mark";
        b.bookmarks = {mark, mark};
        b.flags = {{1, u"one", 0}, {2, u"two", 1}};
    }
    NoteNode* top = b.notes.append(nullptr);
    top->record = note(1, nkNotebook, u"Chapter");
    top->record.ContentStream.assign(50, 'P');
    std::vector<uint8_t> text(12000);
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<uint8_t>("rich text "[i % 10]);
    TNoteRecord packed = note(2, nkRichText, u"Packed");
    packed.ContentFormat = kContentPackedRvf;
    packed.ContentStream = TCompAlgo_Zip().Pack(text);
    packed.changeRare().IconStream.assign(22, 'I');
    packed.changeRare().ThumbnailStream.assign(18, 'T');
    b.notes.append(top)->record = packed;
    TNoteRecord rtf = note(3, nkRichText, u"RTF, protected");
    rtf.ContentFormat = kContentRtf;
    rtf.ContentStream.assign(text.begin(), text.begin() + 3000);
    rtf.changeRare().Password = ScramblePassword("pw");
    b.notes.append(top)->record = rtf;
    for (int32_t kind : {nkDoodle, nkImage, nkDrawing, nkOther}) {
        TNoteRecord n = note(10 + kind, kind, u"other kinds");
        n.ImageFormat = kPicturePng;
        n.ContentStream.assign(100, static_cast<uint8_t>(kind));
        b.notes.append(nullptr)->record = n;
    }
    return b;
}

// Everything a loaded book shows, each note's icon, thumbnail and content included (a
// content that does not load shows its error), one line per element, to compare books
// read in different ways.
inline std::vector<std::string> describeBook(const Book& book) {
    auto text = [](std::span<const uint8_t> bytes) {
        return std::string(bytes.begin(), bytes.end());
    };
    std::vector<std::string> lines{
        "version " + std::to_string(book.version) + ", initial note " +
        std::to_string(book.initialNoteId) + ", title " + book.properties.Title + ", splash " +
        text(book.splashPicture) + ", logo " + text(book.logoPicture) + ", background " +
        text(book.navigatorBackground) + ", " + std::to_string(book.bookmarks.size()) +
        " bookmarks, " + std::to_string(book.flags.size()) + " flags, " +
        std::to_string(book.RichTextNoteCount) + " + " + std::to_string(book.OtherNoteCount) +
        " notes"};
    book.notes.forEach([&](const NoteNode& node) {
        const TNoteRecord& r = node.record;
        const auto content = catchError([&] { return r.ContentStream.load(); });
        lines.push_back(std::to_string(r.NoteId) + " at depth " + std::to_string(node.depth()) +
                        ", kind " + std::to_string(r.Kind) + ", icon " +
                        std::to_string(r.ImageIndex) + ", page " + std::to_string(r.PageNumber) +
                        ", format " + std::to_string(r.ContentFormat) + ", password " +
                        r.rare().Password + ", icon " + text(r.rare().IconStream) + ", thumbnail " +
                        text(r.rare().ThumbnailStream) + ", content " +
                        (content ? text(content.value()) : content.error().what()));
    });
    for (const Diagnostic& d : book.diagnostics) lines.push_back(d.describe());
    return lines;
}

inline Result<Book> load(const std::vector<uint8_t>& bytes, const LoadOptions& options = {}) {
    return LoadBook(SharedBytes(bytes), options);
}

// Writes `bytes` as `name` in the process's private folder.
inline std::filesystem::path writeTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
    auto path = processFolder() / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace qb::test
