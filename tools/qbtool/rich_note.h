#pragma once

#include <optional>

#include "problems.h"
#include "richtext/rich_page.h"
#include "verb.h"

namespace qbtool {

// Loads the rich-text note NOTEID of BOOK (the first two positional arguments) as the
// page shows it, adding the book's and the page's diagnostics to `problems`. On failure
// prints why and sets exitCode; the note is text put out, so it passes the gate
// (passGate) first.
std::optional<qb::rich::RichPage> loadRichNote(const Args& args, int& exitCode, Problems& problems);

}  // namespace qbtool
