#pragma once

#include <memory>
#include <variant>

#include "book/book.h"
#include "drawing/block_document.h"
#include "notes/note_read.h"
#include "notes/qt/notebook_note.h"
#include "notes/qt/picture_note.h"
#include "richtext/rich_page.h"

namespace qb::notes {

// The model of a note that shows no content.
struct NoContent {};

using RichTextModel = std::shared_ptr<const rich::RichPage>;
using DrawingModel = std::unique_ptr<drawing::BlockDocument>;

// A note's model, one alternative per NoteForm. Whatever shows, paints, prints or
// converts notes visits it, so that a new kind is an alternative the compiler makes
// every one of them handle.
using NoteModel = std::variant<NoContent, RichTextModel, NotebookNote, DrawingModel, PictureNote>;
using ReadNote = NoteRead<NoteModel>;

// Reads `node`, a note of `book`, with the reader of its kind. The model is never null,
// even when the reading failed; `node` and `book` must outlive a notebook's model.
ReadNote readNote(const Book& book, const NoteNode& node);

// The visitor of a NoteModel made of one lambda per alternative.
template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

}  // namespace qb::notes
