/*
 * Makes the records of the user's own bookmarks, with names cut to a fixed length.
 */
#include "document/custom_bookmark.h"

#include "core/code_page.h"

namespace qb {

std::string bookmarkName(std::u16string_view name) {
    std::string bytes = encodeAnsi(name);
    // The limit applies to the encoded bytes: a name of 100 bytes keeps its first 80.
    if (bytes.size() > kBookmarkNameLength) bytes.resize(kBookmarkNameLength);
    return bytes;
}

TBookmarkRecord newCustomBookmark(const TNoteRecord& note, int scrollPosition) {
    TBookmarkRecord b;
    b.Used = 1;
    // Origin 1 marks the row as the user's, which is what SaveBookmarks looks for.
    b.Origin = 1;
    b.NoteId = note.NoteId;
    b.Name = bookmarkName(note.Name);
    b.Mark = 1;
    b.LastTopRow = scrollPosition;
    return b;
}

}  // namespace qb
