#pragma once

#include <cstdint>

#include "book/note_record.h"

namespace qb {

class BookBlobs;
class ByteReader;

// Each reads one note record into `note` and answers the level it is stored with. A
// record that is not whole before the end of the reader's data throws Error(Truncated):
// the loader limits the reader to the note area, so a record cut short or reaching into
// the trailer area is never taken for a note. `blobs` says where the note's streams go.

// Version 40: the level and the rest of the record.
int32_t readNoteRecord40(ByteReader& in, const BookBlobs& blobs, StoredNoteRecord& note);

// Versions 21 to 36: the 320-byte record and the content text after it.
int32_t readNoteRecord320(ByteReader& in, const BookBlobs& blobs, StoredNoteRecord& note);

// Versions 10 and 20: the 124-byte record; the text after it is dropped.
int32_t readNoteRecord124(ByteReader& in, StoredNoteRecord& note);

}  // namespace qb
