#include "search/query_hits.h"

#include "core/code_page.h"
#include "richtext/text_export.h"
#include "search/ansi_case.h"
#include "search/query_match.h"

namespace qb::search {

namespace {

// Whether the character separates words: the delimiters of the index's words, as the
// code page's characters, and the line breaks and tabs that stand between the
// document's items.
bool separatesWords(char16_t c) {
    return c < u' ' || (c < 0x80 && rich::isWordDelimiter(static_cast<unsigned char>(c))) ||
           c == 0xA0 || c == 0x2018 || c == 0x2019 || c == 0x201C || c == 0x201D;
}

}  // namespace

QueryHits::QueryHits(std::u16string_view searchText)
    : query_(readSearchQuery(searchText, systemAnsiCodePage())),
      capitals_(AnsiCase::forCodePage(query_.codePage).capitalsByCharacter()),
      firstCharacters_(0x10000) {
    if (query_.problem != QueryProblem::None) return;
    for (const QueryWord& word : query_.words) {
        upperWords_.push_back(decodeCodePage(word.upper, query_.codePage));
        if (!upperWords_.back().empty()) firstCharacters_[upperWords_.back()[0]] = 1;
    }
}

// The query word that starts at `at` of the upper-cased text of `size` characters that
// `upperAt` gives character by character.
template <typename UpperAt>
std::optional<size_t> QueryHits::wordAt(size_t size, const UpperAt& upperAt, size_t at) const {
    if (at > 0 && !separatesWords(upperAt(at - 1))) return std::nullopt;
    for (size_t k = 0; k < upperWords_.size(); ++k) {
        const std::u16string& word = upperWords_[k];
        if (word.size() > size - at) continue;
        size_t same = 0;
        while (same < word.size() && upperAt(at + same) == word[same]) ++same;
        if (same < word.size()) continue;
        const size_t end = at + word.size();
        if (query_.words[k].prefix || end == size || separatesWords(upperAt(end))) return k;
    }
    return std::nullopt;
}

// False, as soon as it meets one, when `upperAt` gives a character as kThroughBytes.
template <typename UpperAt>
bool QueryHits::findIn(size_t size, const UpperAt& upperAt, size_t limit,
                       std::vector<QueryHit>& hits) const {
    hits.clear();
    for (size_t at = 0; at < size && hits.size() < limit; ++at) {
        const char16_t capital = upperAt(at);
        if (!firstCharacters_[capital]) {
            if (capital == AnsiCase::kThroughBytes) return false;
            continue;
        }
        if (const auto word = wordAt(size, upperAt, at))
            hits.push_back({at, upperWords_[*word].size(), *word});
    }
    return true;
}

std::vector<QueryHit> QueryHits::find(std::u16string_view text, size_t limit) const {
    std::u16string upper;
    std::vector<QueryHit> hits;
    findInto(text, limit, upper, hits);
    return hits;
}

// Most texts upper-case character by character and are read in place; the others are
// upper-cased whole first, as some of their characters go through the bytes together
// (and an upper-cased text never holds kThroughBytes, which no code page holds).
void QueryHits::findInto(std::u16string_view text, size_t limit, std::u16string& upper,
                         std::vector<QueryHit>& hits) const {
    hits.clear();
    if (empty()) return;
    const auto inPlace = [&](size_t at) { return capitals_[text[at]]; };
    if (findIn(text.size(), inPlace, limit, hits)) return;
    upperForMatching(text, upper);
    findIn(
        upper.size(), [&upper](size_t at) { return upper[at]; }, limit, hits);
}

}  // namespace qb::search
