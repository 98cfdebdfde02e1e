/*
 * Builds a book stream in out_ from front to back: the constructor writes the header, addNote and
 * addTree append notes, and bookFile() closes the stream with the trailer area. Only a note's
 * level is filled in afterwards, inside the record just written. The version taken from the book
 * selects the header parts and the note layout.
 */
#include "book/book_writer.h"

#include <algorithm>

#include "book/book_format.h"
#include "book/book_record_layouts.h"
#include "book/book_texts.h"
#include "core/error.h"

namespace qb {

namespace {

// Writes a note's fixed record with the level the caller stores, whatever the record's
// own `Level` says; tests store odd levels on purpose.
template <typename Layout>
void writeNoteRecord(ByteWriter& out, const Layout& layout, const StoredNoteRecord& n,
                     int32_t level) {
    // TNoteRecord keeps no level, so the one written first is a placeholder. The patch offset
    // counts from the record: with Level at 92 in kNoteRecord320, a record starting at 1000 is
    // patched at 1092.
    const size_t start = out.size();
    layout::writeRecord(out, layout, n);
    out.patchI32(start + static_cast<size_t>(layout::offsetOf(layout, &StoredNoteRecord::Level)),
                 level);
}

}  // namespace

BookWriter::BookWriter(const Book& book) : version_(book.version) {
    auto magic = std::find_if(format::kVersionMagics.begin(), format::kVersionMagics.end(),
                              [&](const auto& m) { return m.version == book.version; });
    if (magic == format::kVersionMagics.end())
        throw Error(ErrorCode::Unsupported, -1, "no such book version");
    out_.string(magic->magic);
    // writeShortString adds the length byte itself, so the capacity passed is one less than the
    // area.
    if (version_ >= 25) writeShortString(out_, book.storedPassword, format::kPasswordAreaSize - 1);
    out_.i32(book.initialNoteId);
    if (version_ < 30) return;
    // The size doubles as a presence mark: after 0, neither the properties nor the two pictures
    // follow, while the navigator font comes next either way.
    out_.i32(book.hasProperties ? format::kBookPropertiesSize : 0);
    if (book.hasProperties) {
        book.properties.write(out_);
        writeBlob(out_, book.splashPicture);
        writeBlob(out_, book.logoPicture);
    }
    book.navigatorFont.write(out_);
    writeBlob(out_, book.navigatorBackground);
    out_.i32(static_cast<int32_t>(book.bookmarks.size()));
    for (const auto& bookmark : book.bookmarks) bookmark.write(out_);
    out_.i32(static_cast<int32_t>(book.flags.size()));
    for (const auto& flag : book.flags) {
        // The stream order is key, index, name, unlike the member order of TvFlags.
        out_.i32(flag.FlagKey);
        out_.i32(flag.FlagIndex);
        writeWideText(out_, flag.FlagName);
    }
}

void BookWriter::addNote(const TNoteRecord& note, int32_t level) {
    if (version_ >= 40)
        addNote40(note, level);
    else if (version_ >= 21)
        addNote320(note, level);
    else
        addNote124(note, level);
}

void BookWriter::addTree(const NoteTree& tree) {
    tree.forEach([&](const NoteNode& node) { addNote(node.record, node.depth()); });
}

void BookWriter::addNote40(const TNoteRecord& note, int32_t level) {
    const StoredNoteRecord n = note.stored();
    writeNoteRecord(out_, layout::kNoteRecord40, n, level);
    // These parts vary in length and have no offsets, so their order alone tells them apart: three
    // 8-bit texts, four wide texts, then icon, thumbnail and content.
    for (const auto* text : {&n.AltFontName, &n.CaptionFontName, &n.Password})
        writeLongText(out_, *text);
    for (const auto* text : {&n.Name, &n.ExtraText1, &n.ExtraText2, &n.Description})
        writeWideText(out_, *text);
    writeBlob(out_, n.IconStream);
    writeBlob(out_, n.ThumbnailStream);
    writeBlob(out_, n.ContentStream.load());
}

void BookWriter::addNote320(const TNoteRecord& n, int32_t level) {
    // Name and password lie inside this fixed record, so only the content blob follows it.
    writeNoteRecord(out_, layout::kNoteRecord320, n.stored(), level);
    writeBlob(out_, n.ContentStream.load());
}

void BookWriter::addNote124(const TNoteRecord& n, int32_t level) {
    writeNoteRecord(out_, layout::kNoteRecord124, n.stored(), level);
    writeBlob(out_, n.ContentStream.load());
}

std::vector<uint8_t> BookWriter::bookFile() {
    // Call this after the last note: the zeros fill the place that size and tag take in
    // appendBookToExecutable().
    out_.zeros(format::kTrailerSize);
    return out_.take();
}

std::vector<uint8_t> writeBookFile(const Book& book) {
    BookWriter writer(book);
    writer.addTree(book.notes);
    return writer.bookFile();
}

std::vector<uint8_t> appendBookToExecutable(std::span<const uint8_t> executable,
                                            std::span<const uint8_t> bookStream) {
    ByteWriter out;
    out.bytes(executable);
    out.bytes(bookStream);
    // The executable's size is also the offset of the book stream: after 1000 bytes of executable,
    // the stream starts at 1000.
    out.i32(static_cast<int32_t>(executable.size()));
    out.i32(format::kTrailerTag);
    return out.take();
}

}  // namespace qb
