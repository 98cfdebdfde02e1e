#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <vector>

namespace qb::search {

// One row of the lexicon search's grouped query: the note `a`, `sm` and `cg`.
struct NoteScore {
    int64_t a = 0;
    int64_t sm = 0;
    int64_t cg = 0;

    bool operator==(const NoteScore&) const = default;
};

// For every note that holds all the words (ids of `wordlist`), in note order:
// `sm` = the product of the words' occurrence counts in the note, `cg` = the smallest
// position of the first word minus the largest position of the second (the smallest
// position when there is one word). These are the count and the smallest difference
// over all combinations of one occurrence of each word, computed from per-word counts
// and extremes so that no combination is ever formed. `sm` is kept modulo 2^32, all
// that the 32-bit Ranking uses. Throws SqlError.
std::vector<NoteScore> scoreNotes(sqlite3* db, const std::vector<int64_t>& wordIds);

// The absolute value of the 32-bit product sm × cg, wrapping as 32-bit integers do.
int32_t rankingOf(int64_t sm, int64_t cg);

}  // namespace qb::search
