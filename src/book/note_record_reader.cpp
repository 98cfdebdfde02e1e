/*
 * Turns the stored bytes of one note into a StoredNoteRecord, with one function for each of three
 * record shapes. Each reads the fixed part through its layout, then takes what follows in stored
 * order, so the shared reader ends just past the note. The level goes back as the return value,
 * and the content is handed to `blobs` or skipped.
 */
#include "book/note_record_reader.h"

#include <utility>

#include "book/book_record_layouts.h"
#include "book/book_texts.h"
#include "core/byte_reader.h"

namespace qb {

namespace {

constexpr const char* kWhat = "a note record";

// A stored text or blob with a byte count of 0 leaves the field as it was.
void assignIfPresent(std::string& field, std::string value) {
    // Only this 8-bit overload cuts its value; wide texts and blobs are kept at full length.
    if (value.size() > kNoteShortTextLimit) value.resize(kNoteShortTextLimit);
    if (!value.empty()) field = std::move(value);
}

void assignIfPresent(std::u16string& field, std::u16string value) {
    if (!value.empty()) field = std::move(value);
}

void assignIfPresent(SharedBytes& field, SharedBytes value) {
    if (!value.empty()) field = std::move(value);
}

}  // namespace

int32_t readNoteRecord40(ByteReader& in, const BookBlobs& blobs, StoredNoteRecord& note) {
    layout::readRecord(in, layout::kNoteRecord40, note);
    // Version 40 stores the level for placement only.
    const int32_t level = std::exchange(note.Level, 0);
    // Each call consumes bytes from `in`, so these lines must keep the stored order: swapping two
    // would fill one field with another's data.
    assignIfPresent(note.AltFontName, readLongText(in, kWhat));
    assignIfPresent(note.CaptionFontName, readLongText(in, kWhat));
    assignIfPresent(note.Password, readLongText(in, kWhat));
    assignIfPresent(note.Name, readWideText(in, kWhat));
    assignIfPresent(note.ExtraText1, readWideText(in, kWhat));
    assignIfPresent(note.ExtraText2, readWideText(in, kWhat));
    assignIfPresent(note.Description, readWideText(in, kWhat));
    assignIfPresent(note.IconStream, blobs.read(in, "a note's icon"));
    assignIfPresent(note.ThumbnailStream, blobs.read(in, "a note's thumbnail"));
    // Assigned without the empty check, so empty content replaces what the field held.
    note.ContentStream = blobs.content(in, "a note's content");
    return level;
}

int32_t readNoteRecord320(ByteReader& in, const BookBlobs& blobs, StoredNoteRecord& note) {
    layout::readRecord(in, layout::kNoteRecord320, note);
    note.ContentStream = blobs.content(in, "a note's content");
    return note.Level;
}

int32_t readNoteRecord124(ByteReader& in, StoredNoteRecord& note) {
    layout::readRecord(in, layout::kNoteRecord124, note);
    // The content of these versions is read past and dropped.
    const int32_t dropped = in.i32("a note's content");
    // A count of 0 or less skips nothing and leaves the reader just after the count.
    if (dropped > 0) in.skip(dropped, "a note's content");
    return note.Level;
}

}  // namespace qb
