#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "book/content_handle.h"
#include "core/shared_bytes.h"

namespace qb {

class ByteReader;
class ByteWriter;
class ContentStore;

// The text and blob encodings of the book container.

// A short string of `capacity` characters: a fixed area of capacity + 1 bytes, a
// length byte then the characters. A length byte larger than the area is cut to it.
std::string readShortString(ByteReader& in, int capacity, const char* what);
void writeShortString(ByteWriter& out, std::string_view text, int capacity);

// Long text (8-bit) and wide text (UTF-16LE) with an int32 byte count; a count of 0 or
// less is an empty text. A text that runs past the end throws Error(Truncated) naming
// `what`.
std::string readLongText(ByteReader& in, const char* what);
std::u16string readWideText(ByteReader& in, const char* what);
void writeLongText(ByteWriter& out, std::string_view text);
void writeWideText(ByteWriter& out, std::u16string_view text);

// A blob whose bytes must all be there; throws Error(Truncated) naming `what`.
std::vector<uint8_t> readBlob(ByteReader& in, const char* what);
// Where the loader leaves the blobs of the book `in` reads: slices of the book when it is
// in memory; when it is a file, icons and thumbnails read and contents left in it. Either
// way a blob that is not all there throws Error(Truncated) naming `what`.
class BookBlobs {
public:
    // `book` is what `in` reads.
    explicit BookBlobs(SharedBytes book) : book_(std::move(book)) {}
    explicit BookBlobs(std::shared_ptr<ContentStore> file) : file_(std::move(file)) {}

    SharedBytes read(ByteReader& in, const char* what) const;
    // A note's content, stepped over without reading it from a file.
    ContentHandle content(ByteReader& in, const char* what) const;

private:
    SharedBytes book_;
    std::shared_ptr<ContentStore> file_;
};
void writeBlob(ByteWriter& out, std::span<const uint8_t> blob);

}  // namespace qb
