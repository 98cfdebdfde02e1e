/*
 * Loads a rich-text note as a page and reports its faults.
 */
#include "notes/rich_text_note.h"

#include "book/note_content.h"
#include "richtext/note_content.h"

namespace qb::notes {

NoteRead<rich::RichPage> readRichTextNote(const Book& book, const TNoteRecord& note) {
    NoteRead<rich::RichPage> read;
    Result<SharedBytes> content = readNoteContent(book, note);
    // Unreadable content is replaced by empty bytes so that a page is loaded all the same; the
    // content's error is then reported instead of the page's diagnostics.
    read.model = rich::loadSharedPage(note.ContentFormat, content.value_or({}));
    static_cast<ReadProblems&>(read) =
        content
            ? judgeProblems(read.model.diagnostics, read.model.document.items.empty(), note.NoteId)
            : contentMissing(content.error(), note.NoteId);
    return read;
}

}  // namespace qb::notes
