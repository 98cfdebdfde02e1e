#pragma once

#include <fstream>
#include <string>

#include "book/book_writer.h"

namespace qb::bench {

// Writes a version 40 book of `notes` top-level notes of kind `kind` that all hold
// `content` in `format`, a few notes at a time, so that writing a book of gigabytes
// holds no more than those notes in memory. The first note is the book's initial note.
inline bool writeBookOfPages(const std::string& path, int notes, const SharedBytes& content,
                             int format, int32_t kind = nkRichText) {
    Book header;
    header.version = 40;
    header.initialNoteId = 1;
    BookWriter writer(header);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto put = [&out](const std::vector<uint8_t>& bytes) {
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    };
    TNoteRecord note;
    note.Kind = kind;
    note.ContentFormat = format;
    note.ContentStream = content;
    for (int i = 0; i < notes; ++i) {
        note.NoteId = i + 1;
        note.Name = u"Note " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
        writer.addNote(note, 0);
        if (i % 1000 == 999) put(writer.stream());
    }
    put(writer.bookFile());
    return static_cast<bool>(out.flush());
}

}  // namespace qb::bench
