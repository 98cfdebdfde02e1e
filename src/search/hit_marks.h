#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "search/query_hits.h"

namespace qb::search {

// Where the page marks a query word in one drawn fragment of text.
struct HitMark {
    size_t word = 0;    // index of the query word among the words searched for
    size_t start = 0;   // 0-based character position in the fragment
    size_t length = 0;  // the query word's length in characters

    bool operator==(const HitMark&) const = default;
};

// The query words, read once for marking many fragments.
class HitMarkWords {
public:
    // The words of the search box, as split there; they are searched for as the search
    // text they make (see QueryHits).
    explicit HitMarkWords(const std::vector<std::u16string>& words);

    // Every place of the fragment where the searches find a query word: a word of the
    // fragment that is one, without regard to case, or that starts with the last one.
    // A fragment's ends count as word ends.
    std::vector<HitMark> find(std::u16string_view fragment) const;

    bool empty() const { return hits_.empty(); }

private:
    QueryHits hits_;
};

}  // namespace qb::search
