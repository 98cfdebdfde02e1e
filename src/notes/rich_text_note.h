#pragma once

#include "book/book.h"
#include "notes/note_read.h"
#include "richtext/rich_page.h"

namespace qb::notes {

// A rich-text note of `book` as the page shows it: the page viewer's style sheet with
// the note's content and styles merged in (rich::loadSharedPage). A page of which
// nothing was read while damage was found fails with the first fault; a page read in
// part keeps what was read. The page's own diagnostics stay in it as read.
NoteRead<rich::RichPage> readRichTextNote(const Book& book, const TNoteRecord& note);

}  // namespace qb::notes
