#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/search_query.h"

namespace qb::search {

// Where a query's words stand in a text.
struct QueryHit {
    size_t start = 0;   // 0-based character position
    size_t length = 0;  // of the query word, as typed: a prefix marks only its own part
    size_t word = 0;    // index in the query's words (SearchQuery::words)

    bool operator==(const QueryHit&) const = default;
};

// The words of a search text, read as both searches read them in the system ANSI code
// page (see SearchQuery), looked for in Unicode text as the scan search makes its hit
// rows and the page marks them: where a word of the text starts with a query word and
// ends with it, or goes on after the last query word. Words of the text end at the word
// delimiters and at control characters; case does not matter.
class QueryHits {
public:
    explicit QueryHits(std::u16string_view searchText);

    const SearchQuery& query() const { return query_; }
    // No word to look for.
    bool empty() const { return upperWords_.empty(); }
    // The hits in text order, at most `limit`.
    std::vector<QueryHit> find(std::u16string_view text, size_t limit) const;
    // The same into a vector the caller reuses; `upper` is a buffer of its own too.
    void findInto(std::u16string_view text, size_t limit, std::u16string& upper,
                  std::vector<QueryHit>& hits) const;

private:
    template <typename UpperAt>
    bool findIn(size_t size, const UpperAt& upperAt, size_t limit,
                std::vector<QueryHit>& hits) const;
    template <typename UpperAt>
    std::optional<size_t> wordAt(size_t size, const UpperAt& upperAt, size_t at) const;

    SearchQuery query_;
    // The query words as upper-cased Unicode text spells them.
    std::vector<std::u16string> upperWords_;
    // Each character's capital by the character, or AnsiCase::kThroughBytes.
    std::vector<char16_t> capitals_;
    // Whether a capital is the first character of a query word, by the capital: the
    // search looks further only where one stands. One byte each, as it is read for
    // every character of every note.
    std::vector<char> firstCharacters_;
};

}  // namespace qb::search
