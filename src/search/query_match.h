#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qb::search {

enum class MatchMode {
    // Every word must occur, each at its first occurrence followed by a separator.
    AllWords,
    // The first word, in list order, that occurs at all.
    AnyWord,
};

// The matcher of the scan search, always without regard to case (text and words are
// upper-cased through the system ANSI code page). Returns the 1-based position of the
// match in the text or -1: none, an empty list or text, or a position beyond `limit`
// when limit is not -1. All-words mode answers the position of the first word, and a
// word counts only when the character after its first occurrence from `start` is a
// space, "/", ";", ",", ".", CR, tab, LF or the end of the text.
int32_t MatchQueryWords(MatchMode mode, int32_t start, int32_t limit, std::u16string_view text,
                        const std::vector<std::u16string>& words);

// The same over a text and words already upper-cased with upperForMatching, for callers
// that match one text many times.
int32_t matchUpperCased(MatchMode mode, int32_t start, int32_t limit, std::u16string_view text,
                        const std::vector<std::u16string>& words);
std::u16string upperForMatching(std::u16string_view text);
// The same into a buffer the caller reuses.
void upperForMatching(std::u16string_view text, std::u16string& out);
// 0-based index of the word's first occurrence at or after `from` when a separator or
// the end of the text follows it, else npos (also for an empty word).
size_t findFirstEndingWord(std::u16string_view text, const std::u16string& word, size_t from);
std::vector<std::u16string> upperForMatching(const std::vector<std::u16string>& words);

}  // namespace qb::search
