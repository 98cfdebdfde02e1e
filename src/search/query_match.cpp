#include "search/query_match.h"

#include "core/code_page.h"
#include "search/ansi_case.h"

namespace qb::search {

namespace {

bool endsWord(std::u16string_view text, size_t after) {
    if (after >= text.size()) return true;
    switch (text[after]) {
        case u' ':
        case u'/':
        case u';':
        case u',':
        case u'.':
        case u'\r':
        case u'\t':
        case u'\n':
            return true;
        default:
            return false;
    }
}

// 0-based index of the first occurrence at or after `from`, or npos. An empty word
// occurs nowhere.
size_t findWord(std::u16string_view text, const std::u16string& word, size_t from) {
    if (word.empty() || from >= text.size()) return std::u16string_view::npos;
    return text.find(word, from);
}

}  // namespace

size_t findFirstEndingWord(std::u16string_view text, const std::u16string& word, size_t from) {
    const size_t found = findWord(text, word, from);
    if (found == std::u16string_view::npos || !endsWord(text, found + word.size()))
        return std::u16string_view::npos;
    return found;
}

std::u16string upperForMatching(std::u16string_view text) {
    return upperViaCodePage(text, systemAnsiCodePage());
}

void upperForMatching(std::u16string_view text, std::u16string& out) {
    AnsiCase::forCodePage(systemAnsiCodePage()).upperTextInto(text, out);
}

std::vector<std::u16string> upperForMatching(const std::vector<std::u16string>& words) {
    std::vector<std::u16string> upper;
    upper.reserve(words.size());
    for (const auto& word : words) upper.push_back(upperForMatching(word));
    return upper;
}

}  // namespace qb::search
