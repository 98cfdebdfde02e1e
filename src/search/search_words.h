#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qb::search {

// The query word list (`SearchWords`) from a search text: blanks and control characters
// trimmed at both ends, the text passed through the system ANSI code page, then split
// at every space and line break. Two spaces in a row give an empty word; tabs and
// punctuation stay inside words.
std::vector<std::u16string> fillSearchWords(std::u16string_view searchText);

// The search text the words make again, for the searches to read (see SearchQuery).
std::u16string joinSearchWords(const std::vector<std::u16string>& words);

// The search text as the scan search stores it in its rows: trimmed, each space turned
// into a line break.
std::u16string scanSearchText(std::u16string_view searchText);

// Removes characters up to and including the space from both ends.
std::u16string_view trimBlanks(std::u16string_view text);

}  // namespace qb::search
