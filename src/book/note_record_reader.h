#pragma once

#include <cstdint>

#include "book/note_record.h"

namespace qb {

class ByteReader;

// What the loader needs to know of a note it just read, besides the record.
struct NoteReadOutcome {
    int32_t level = 0;
    bool contentFits = true;  // false: the content would reach into the trailer area
};

// Version 40: the level and the rest of the record. The fixed part and the texts are
// read without bounds checks (missing bytes read as zero); icon and thumbnail blobs
// must be there. A content blob ending after `endOfNotes` is not read.
NoteReadOutcome readNoteRecord40(ByteReader& in, int64_t endOfNotes, TNoteRecord& note);

// Versions 21 to 36: the 320-byte record and the content text after it.
NoteReadOutcome readNoteRecord320(ByteReader& in, int version, TNoteRecord& note);

// Versions 10 and 20: the 124-byte record; the text after it is dropped.
NoteReadOutcome readNoteRecord124(ByteReader& in, int version, TNoteRecord& note);

}  // namespace qb
