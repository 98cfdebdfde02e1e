/*
 * Reads a notebook note: the model points at the caller's node, and the note's own content is
 * decoded as the background picture.
 */
#include "notes/qt/notebook_note.h"

#include "book/note_content.h"
#include "core/format_codes.h"
#include "pictures/picture_decoder.h"

namespace qb::notes {

NoteRead<NotebookNote> readNotebookNote(const Book& book, const NoteNode& node) {
    NoteRead<NotebookNote> read;
    read.model.notebook = &node;
    const int32_t id = node.record.NoteId;
    Result<SharedBytes> content = readNoteContent(book, node.record);
    auto background = content ? DecodePicture(kPicturePng, content.value())
                              : Result<std::optional<QImage>>(content.error());
    // Content that could not be read arrives here as the same kind of error, so it too becomes a
    // problem and not a failure. A result without a picture adds no fault.
    if (!background)
        read.problems.push_back(
            {background.error().code(),
             "The overview background cannot be shown: " + background.error().detail(),
             background.error().offset(), id});
    else if (background.value())
        read.model.background = std::move(*background.value());
    return read;
}

}  // namespace qb::notes
