#pragma once

#include <string>

#include "book/book.h"
#include "convert/site_output.h"
#include "convert/site_plan.h"

// The book's contents as the navigator shows them, for the pages of the site: nested
// lists, each note with children a <details> element that opens without script.
namespace qb::convert {

// The contents with `current` marked (nullptr: none). With `whole` every note is listed;
// otherwise only the notes an expanded path to `current` shows (top-level notes, the
// children of each note on the path and of `current`), and of those no more than the
// limits in core/limits.h allow: a few notes of each level around the path, the path's
// last levels, names cut short, and links to the title page for the rest. So a page of a
// large book costs the same whatever the book's shape. Notes left out of the site are
// listed as plain text.
std::string contentsTree(const Book& book, const SitePlan& plan, const NoteNode* current,
                         bool whole);
// Every note, as contentsTree(book, plan, nullptr, true) lists them, written to `out` in
// pieces as they are made: a large book's title page is too big to hold whole.
void writeWholeContents(const Book& book, const SitePlan& plan, FileStream& out);

}  // namespace qb::convert
