#pragma once

#include <memory>

#include "book/book.h"
#include "drawing/block_document.h"
#include "notes/note_read.h"

namespace qb::notes {

// A drawing note of `book` as the drawing viewer reads it: the binary form, else the text
// form (BlockDocument::ReadWithFallbacks). A note without content is an empty drawing. A
// drawing of which no block was read while damage was found fails with the first fault;
// one read in part keeps the blocks read. The document's own diagnostics stay in it.
NoteRead<std::unique_ptr<drawing::BlockDocument>> readDrawingNote(const Book& book,
                                                                  const TNoteRecord& note);

}  // namespace qb::notes
