#pragma once

#include <optional>

#include "problems.h"
#include "richtext/rich_page.h"
#include "verb.h"

namespace qbtool {

// Loads the rich-text note NOTEID of BOOK (the first two positional arguments) as the
// page shows it, adding the book's and the page's diagnostics to `problems`. On failure
// prints why and sets exitCode. With `forCopy` a book that forbids copying is refused
// (exit code kRefused).
std::optional<qb::rich::RichPage> loadRichNote(const Args& args, int& exitCode, Problems& problems,
                                               bool forCopy = false);

}  // namespace qbtool
