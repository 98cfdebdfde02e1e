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

}  // namespace qbtool
