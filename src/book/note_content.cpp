#include "book/note_content.h"

namespace qb {

// The loader keeps every note's content in its record while the book is open.
Result<SharedBytes> readNoteContent([[maybe_unused]] const Book& book, const TNoteRecord& note) {
    return note.ContentStream;
}

}  // namespace qb
