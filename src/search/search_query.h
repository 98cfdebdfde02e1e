#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "search/ansi_case.h"

namespace qb::search {

// More query words than this (repeats counted once) are refused rather than searched.
inline constexpr size_t kMaxQueryWords = 9;
// The last word is looked for as the start of longer words from this many bytes on.
inline constexpr size_t kMinPrefixBytes = 2;

// Why a query searches nothing.
enum class QueryProblem { None, NothingToSearchFor, TooManyWords };

// One word a note must hold: upper-cased 8-bit text in the query's code page.
struct QueryWord {
    std::string upper;
    // Also found as the start of a longer word: the word being typed.
    bool prefix = false;

    bool operator==(const QueryWord&) const = default;
};

// A search text as both searches read it. It is split at the delimiters that split a
// note's text into the words of the index, so that both look for the words the index
// holds. Words the index never holds (shorter than 3 or longer than 30 bytes, stop words)
// are left out, except the last word: as it is being typed, it is also looked for as the
// start of the note's words, from 2 to 30 bytes. Repeated words count once.
struct SearchQuery {
    int codePage = 0;
    std::vector<QueryWord> words;
    QueryProblem problem = QueryProblem::NothingToSearchFor;
    // The first bytes a note's word may have to be one of the words.
    std::array<bool, 256> firstBytes{};
};

SearchQuery readSearchQuery(std::u16string_view searchText, int codePage);

// Calls `word` for each word of a note's name as the index reads it: 8-bit text in the
// code page, split at the delimiters of the content's words.
void forEachNameWord(std::u16string_view name, int codePage,
                     const std::function<void(std::string_view word)>& word);

// How much of a query one note holds: for each query word, how often the note holds it
// and whether once as a whole word (a prefix may be matched by longer words only).
class QueryWordCounts {
public:
    explicit QueryWordCounts(size_t words) : counts_(words), whole_(words) {}

    void add(size_t word, int64_t occurrences, bool whole);
    // Every query word occurs.
    bool allFound() const;
    // Every query word occurs as a whole word; such notes rank above the others.
    bool allWhole() const;
    // Occurrences of all the query words, at most the largest 32-bit number.
    int32_t occurrences() const;

private:
    std::vector<int64_t> counts_;
    std::vector<bool> whole_;
};

// Counts the query words among a note's words, fed one by one as the index reads them
// (8-bit text; words the index leaves out count for nothing).
class NoteWordMatch {
public:
    explicit NoteWordMatch(const SearchQuery& query);

    void addWord(std::string_view word);
    // Each word of 8-bit text split at the word delimiters, as addWord would, without a
    // look at the words no query word can be.
    void addText(std::string_view text);
    const QueryWordCounts& counts() const { return counts_; }

private:
    const SearchQuery& query_;
    const AnsiCase& case_;
    QueryWordCounts counts_;
};

}  // namespace qb::search
