#pragma once

#include <optional>

#include "richtext/rich_page.h"
#include "verb.h"

namespace qbtool {

// Loads the rich-text note NOTEID of BOOK (the first two positional arguments) as the
// page shows it. On failure prints why and sets exitCode.
std::optional<qb::rich::RichPage> loadRichNote(const Args& args, int& exitCode);

// Prints the diagnostics of a page on standard error, one per line.
void printDiagnostics(const qb::rich::RichPage& page);

}  // namespace qbtool
