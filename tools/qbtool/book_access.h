#pragma once

#include <optional>
#include <string>

#include "book/book.h"
#include "book/password.h"
#include "json_writer.h"
#include "problems.h"
#include "verb.h"

namespace qbtool {

// Loads the book named by the first positional argument (a book file or a
// self-contained program), with the book password when one is given (bookPassword). On failure
// prints why on standard error and sets exitCode to the matching exit code. What the loader
// tolerated stays in the book's diagnostics, for the verb's Problems. When the book needs a
// password that the options do not give and `ask` is set, the book is opened once
// more with the password `ask` answers, as the reader asks for it.
std::optional<qb::Book> openBook(const Args& args, int& exitCode,
                                 const qb::AskPasswordFn& ask = {});

// The note whose identifier the second positional argument gives. On failure prints
// why on standard error and returns nullptr.
const qb::NoteNode* findNoteArgument(const qb::Book& book, const Args& args);

// Opens the book and prints it with `json` (the members of one object, to which the
// book's diagnostics are added) under --json, with `text` otherwise; then reports the
// diagnostics as Problems does.
int printBook(const Args& args, void (*text)(const qb::Book&),
              void (*json)(const qb::Book&, JsonWriter&));

}  // namespace qbtool
