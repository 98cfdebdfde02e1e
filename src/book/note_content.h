#pragma once

#include "book/book.h"
#include "core/result.h"
#include "core/shared_bytes.h"

namespace qb {

// The content bytes of `note`, a note of `book`, as stored (packed content still packed).
// Every reader of a note's content takes them here and nowhere else, so that where they
// come from is decided once. The bytes share their buffer and stay valid while held.
Result<SharedBytes> readNoteContent(const Book& book, const TNoteRecord& note);

}  // namespace qb
