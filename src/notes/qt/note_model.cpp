/*
 * Picks the reader for a note's kind and brings the differently typed results into one variant
 * type. asNote does the conversion, moving the faults and the model separately.
 */
#include "notes/qt/note_model.h"

#include <type_traits>

#include "notes/drawing_note.h"
#include "notes/note_form.h"
#include "notes/rich_text_note.h"

namespace qb::notes {
namespace {

// The rich-text page is shared: the reader document keeps the page on screen.
template <typename Model>
ReadNote asNote(NoteRead<Model> read) {
    ReadNote note;
    // The cast to the base moves only the faults out of `read`; its model is still intact for the
    // move below.
    static_cast<ReadProblems&>(note) = static_cast<ReadProblems&&>(read);
    if constexpr (std::is_same_v<Model, rich::RichPage>)
        note.model = std::make_shared<const rich::RichPage>(std::move(read.model));
    else
        note.model = std::move(read.model);
    return note;
}

}  // namespace

ReadNote readNote(const Book& book, const NoteNode& node) {
    const TNoteRecord& note = node.record;
    switch (noteFormOf(note.Kind)) {
        case NoteForm::RichText:
            return asNote(readRichTextNote(book, note));
        case NoteForm::Notebook:
            return asNote(readNotebookNote(book, node));
        case NoteForm::Drawing:
            return asNote(readDrawingNote(book, note));
        case NoteForm::Picture:
            return asNote(readPictureNote(book, note));
        case NoteForm::Nothing:
            break;
    }
    // NoContent is the variant's first alternative, so a default ReadNote holds it and carries no
    // faults.
    return ReadNote{};
}

}  // namespace qb::notes
