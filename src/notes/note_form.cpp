/*
 * Maps a stored note kind to the form that selects its reader; image and doodle share one form,
 * and unknown numbers fall to Nothing.
 */
#include "notes/note_form.h"

#include "book/note_record.h"

namespace qb::notes {

NoteForm noteFormOf(int32_t kind) {
    switch (kind) {
        case nkRichText:
            return NoteForm::RichText;
        case nkNotebook:
            return NoteForm::Notebook;
        case nkDrawing:
            return NoteForm::Drawing;
        case nkImage:
        case nkDoodle:
            return NoteForm::Picture;
        default:
            return NoteForm::Nothing;
    }
}

}  // namespace qb::notes
