#pragma once

#include <string>
#include <string_view>

#include "book/book_properties.h"
#include "book/note_record.h"

namespace qb {

// The longest bookmark name, in 8-bit characters.
inline constexpr size_t kBookmarkNameLength = 80;

// A name as a bookmark keeps it: 8-bit text in the system code page, cut to its first
// 80 characters.
std::string bookmarkName(std::u16string_view name);

// The user's own bookmark of `note` with the page scrolled to `scrollPosition`.
TBookmarkRecord newCustomBookmark(const TNoteRecord& note, int scrollPosition);

}  // namespace qb
