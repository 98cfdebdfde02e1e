#include "book/note_content.h"

namespace qb {

// The content is read from the book's file when it is needed; a file that changed or
// went away since the book was opened is an error of this note only.
Result<SharedBytes> readNoteContent([[maybe_unused]] const Book& book, const TNoteRecord& note) {
    return catchError([&] { return note.ContentStream.load(); });
}

}  // namespace qb
