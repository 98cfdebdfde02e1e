#pragma once

#include <QImage>
#include <optional>

#include "book/book.h"
#include "notes/note_read.h"

namespace qb::notes {

// A notebook: the overview of its child notes on its background.
struct NotebookNote {
    const NoteNode* notebook = nullptr;  // the book's node: its children are the cells
    std::optional<QImage> background;    // none when it has none or it does not decode
};

// The notebook `node` of `book`. A background picture (PNG) that does not decode is a
// problem, not a failure: the cells show all the same.
NoteRead<NotebookNote> readNotebookNote(const Book& book, const NoteNode& node);

}  // namespace qb::notes
