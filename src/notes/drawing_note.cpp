/*
 * Reads a drawing note into a block document that is created first, so the caller gets a document
 * even when the content cannot be read.
 */
#include "notes/drawing_note.h"

#include "book/note_content.h"

namespace qb::notes {

NoteRead<std::unique_ptr<drawing::BlockDocument>> readDrawingNote(const Book& book,
                                                                  const TNoteRecord& note) {
    NoteRead<std::unique_ptr<drawing::BlockDocument>> read;
    read.model = std::make_unique<drawing::BlockDocument>();
    Result<SharedBytes> content = readNoteContent(book, note);
    if (!content) {
        static_cast<ReadProblems&>(read) = contentMissing(content.error(), note.NoteId);
        return read;
    }
    // No content is a drawing nobody drew on yet, not a stream in neither form.
    if (content.value().empty()) return read;
    drawing::BlockDocument& document = *read.model;
    document.ReadWithFallbacks(content.value(), 0);
    // judgeProblems receives a copy of the diagnostics and puts the note's number into that copy.
    // A root without children counts as nothing read.
    static_cast<ReadProblems&>(read) =
        judgeProblems(document.diagnostics, document.root().children().empty(), note.NoteId);
    return read;
}

}  // namespace qb::notes
