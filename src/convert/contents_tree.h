#pragma once

#include <string>

#include "book/book.h"
#include "convert/site_plan.h"

// The book's contents as the navigator shows them, for the pages of the site: nested
// lists, each note with children a <details> element that opens without script.
namespace qb::convert {

// The contents with `current` marked (nullptr: none). With `whole` every note is listed;
// otherwise only the notes an expanded path to `current` shows (top-level notes, the
// children of each note on the path and of `current`), which keeps pages of large books
// small. Notes left out of the site are listed as plain text.
std::string contentsTree(const Book& book, const SitePlan& plan, const NoteNode* current,
                         bool whole);

}  // namespace qb::convert
