/*
 * Reads and writes the book's texts and blobs, which lie either in a fixed area with a length byte
 * or behind an int32 byte count. In the counted readers a count of zero or less means empty, and
 * only the count itself is consumed. BookBlobs builds on the same count and chooses between
 * slicing memory, reading bytes and noting a place in the file.
 */
#include "book/book_texts.h"

#include <algorithm>

#include "core/byte_reader.h"
#include "core/byte_writer.h"

namespace qb {

std::string readShortString(ByteReader& in, int capacity, const char* what) {
    std::string area = in.string(capacity + 1, what);
    // The cast keeps a length byte above 127 from turning negative where char is signed. With
    // capacity 80, a length byte of 200 gives min(200, 80) = 80.
    const auto length = std::min<size_t>(static_cast<uint8_t>(area[0]), area.size() - 1);
    return area.substr(1, length);
}

void writeShortString(ByteWriter& out, std::string_view text, int capacity) {
    // Capacity must not exceed 255, the most a length byte can say. Three characters in a capacity
    // of 80 give 1 + 3 + 77 zeros = 81 bytes.
    const auto area = static_cast<size_t>(capacity);
    const size_t length = std::min(text.size(), area);
    out.u8(static_cast<uint8_t>(length));
    out.string(text.substr(0, length));
    out.zeros(area - length);
}

// The count is checked against the bytes left before anything is allocated for it.
static int64_t textByteCount(ByteReader& in, const char* what) {
    const int32_t count = in.i32(what);
    if (count <= 0) return 0;
    in.require(count, what);
    return count;
}

std::string readLongText(ByteReader& in, const char* what) {
    return in.string(textByteCount(in, what), what);
}

std::u16string readWideText(ByteReader& in, const char* what) {
    const int64_t count = textByteCount(in, what);
    // A count of 7 gives 3 characters: 6 bytes are read and 1 is skipped.
    std::u16string text(static_cast<size_t>(count / 2), u'\0');
    in.read(text.data(), text.size() * 2, what);
    // An odd byte count leaves half a character, which no text can hold.
    in.skip(count % 2, what);
    return text;
}

void writeLongText(ByteWriter& out, std::string_view text) {
    out.i32(static_cast<int32_t>(text.size()));
    out.string(text);
}

void writeWideText(ByteWriter& out, std::u16string_view text) {
    out.i32(static_cast<int32_t>(text.size() * 2));
    out.raw(text.data(), text.size() * 2);
}

std::vector<uint8_t> readBlob(ByteReader& in, const char* what) {
    int32_t count = in.i32(what);
    if (count <= 0) return {};
    return in.bytes(count, what);
}

SharedBytes BookBlobs::read(ByteReader& in, const char* what) const {
    const int64_t count = textByteCount(in, what);
    if (file_) return in.bytes(count, what);
    // The slice uses this position as it is, so `in` must count from the start of book_.
    const int64_t start = in.position();
    in.skip(count, what);
    return book_.slice(start, count);
}

ContentHandle BookBlobs::content(ByteReader& in, const char* what) const {
    if (!file_) return read(in, what);
    const int64_t count = textByteCount(in, what);
    // ContentStore later rereads the four bytes before this position and compares them with the
    // count, so start must lie directly behind it.
    const int64_t start = in.position();
    in.skip(count, what);
    return ContentHandle(file_, start, static_cast<size_t>(count));
}

void writeBlob(ByteWriter& out, std::span<const uint8_t> blob) {
    out.i32(static_cast<int32_t>(blob.size()));
    out.bytes(blob);
}

}  // namespace qb
