#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qb::search {

// Where the page marks a query word in one drawn fragment of text.
struct HitMark {
    size_t word = 0;    // index of the query word in the query word list
    size_t start = 0;   // 0-based character position in the fragment
    size_t length = 0;  // the word's length in characters

    bool operator==(const HitMark&) const = default;
};

// The query words, upper-cased once for marking many fragments.
class HitMarkWords {
public:
    explicit HitMarkWords(const std::vector<std::u16string>& words);

    // The first occurrence of each query word in the fragment, compared without regard
    // to case, when the character after it is a space, "/", ";", ",", ".", CR, tab, LF or
    // the fragment's end; a word whose first occurrence fails that test is not marked,
    // even when it occurs again later. Empty words are never marked.
    std::vector<HitMark> find(std::u16string_view fragment) const;

    bool empty() const { return upperWords_.empty(); }

private:
    std::vector<std::u16string> upperWords_;
};

}  // namespace qb::search
