#pragma once

#include <QString>
#include <cstdint>

#include "book/book.h"
#include "richtext/rich_page.h"
#include "richtext/text_export.h"

// What the document information dialog shows: the book's title, author and copyright,
// the focused note's name and size, and the counts of the page on screen.
namespace qb {

struct NoteInfo {
    QString title;
    QString author;
    QString copyright;
    QString noteName;
    QString sizeText;
    rich::DocumentCounts counts;
};

// "1023 bytes" below 1024 bytes; from 1024 on the short form and the exact count, as
// "2.0 kb (2048 bytes )".
QString noteSizeText(int64_t bytes);

// The information on `note` of `book`. Only a rich-text note has a size (its stored
// content, packed or not). The counts are those of `page`, the last rich-text page
// shown, whatever the note's kind; none without a page.
NoteInfo readNoteInfo(const Book& book, const TNoteRecord& note, const rich::RichPage* page);

}  // namespace qb
