#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qb::search {

// Upper-cases text as the scan search and the page marks compare it: through the
// system ANSI code page, so that case never matters.
std::u16string upperForMatching(std::u16string_view text);
// The same into a buffer the caller reuses.
void upperForMatching(std::u16string_view text, std::u16string& out);
// 0-based index of the word's first occurrence at or after `from` when a separator or
// the end of the text follows it, else npos (also for an empty word).
size_t findFirstEndingWord(std::u16string_view text, const std::u16string& word, size_t from);
std::vector<std::u16string> upperForMatching(const std::vector<std::u16string>& words);

}  // namespace qb::search
