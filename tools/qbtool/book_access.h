#pragma once

#include <optional>
#include <string>

#include "book/book.h"
#include "verb.h"

namespace qbtool {

// Loads the book named by the first positional argument (a book file or a
// self-contained program), with --password when given. On failure prints why on
// standard error and sets exitCode to the matching exit code.
std::optional<qb::Book> openBook(const Args& args, int& exitCode);

// The note whose identifier the second positional argument gives. On failure prints
// why on standard error and returns nullptr.
const qb::NoteNode* findNoteArgument(const qb::Book& book, const Args& args);

// Opens the book and prints it with `json` under --json, with `text` otherwise.
int printBook(const Args& args, void (*text)(const qb::Book&), void (*json)(const qb::Book&));

}  // namespace qbtool
