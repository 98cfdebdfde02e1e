#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "book/book_properties.h"
#include "book/note_tree.h"
#include "core/diagnostic.h"

namespace qb {

// Everything a book stream holds, as the loader leaves it. Note contents stay where the
// book was read from (its file, or the bytes in memory) and undecoded until a note
// needs them.
struct Book {
    int version = 0;                     // BookVersion: 10, 20, 21, 25, 30, 36 or 40
    std::string storedPassword;          // scrambled book password; empty = none
    int32_t initialNoteId = -1;          // -1 = none
    bool hasProperties = false;          // a properties record was stored
    TBookProperties properties;          // all zero when none was stored
    std::vector<uint8_t> splashPicture;  // JPEG
    std::vector<uint8_t> logoPicture;    // BMP
    NavigatorFont navigatorFont;
    bool hasNavigatorBackground = false;       // version 30 and later decide the background
    std::vector<uint8_t> navigatorBackground;  // BMP; empty switches the picture off
    std::vector<TBookmarkRecord> bookmarks;
    std::vector<TvFlags> flags;
    NoteTree notes;  // expansion and the initial note's focus already applied
    int32_t RichTextNoteCount = 0;
    int32_t OtherNoteCount = 0;
    Diagnostics diagnostics;  // what the loader stepped over in a damaged book
};

}  // namespace qb
