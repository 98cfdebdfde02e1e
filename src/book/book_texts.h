#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/shared_bytes.h"

namespace qb {

class ByteReader;
class ByteWriter;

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
// The same blob left where it is: a slice of `data`, the bytes `in` reads.
SharedBytes readSharedBlob(ByteReader& in, const SharedBytes& data, const char* what);
void writeBlob(ByteWriter& out, std::span<const uint8_t> blob);

}  // namespace qb
