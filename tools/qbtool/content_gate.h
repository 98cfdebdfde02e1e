#pragma once

#include "book/book.h"
#include "book/password.h"
#include "verb.h"

namespace qbtool {

// What a verb puts out of a book: text a person can copy (content bytes, the rich-text
// model, exported text, search excerpts, a converted site), or pictures and printed pages,
// which the reader shows and prints whether or not the book allows copying.
enum class Output { Text, Pictures };

// The one gate every verb passes before it puts out a note's content, as the window's
// gates do. Answers kDone when the book, and `node` unless it is nullptr, may be put out as
// `output`. Otherwise it says why on standard error and answers kRefused when the book
// forbids copying its text and `output` is Text, or kPassword when `node` is protected and
// the note password (--note-password or --note-password-file) does not open it: the note
// is left out.
int passGate(const qb::Book& book, const qb::NoteNode* node, const Args& args, Output output);

// The password gate a verb over many notes hands the searches: it opens the notes the note
// password opens. Each protected note it leaves closed is named on standard error.
qb::NotePasswordGate openNotes(const qb::Book& book, const Args& args);

}  // namespace qbtool
