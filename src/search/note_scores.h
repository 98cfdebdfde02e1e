#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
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
// over all combinations of one occurrence of each word, read from the lexicon's
// per-note summary `wordnote` so that no combination, and no single occurrence, is ever
// visited. `sm` is kept modulo 2^32, all that the 32-bit Ranking uses. Throws sqlError().
std::vector<NoteScore> scoreNotes(sqlite3* db, const std::vector<int64_t>& wordIds);
// The same scores handed over one at a time, in note order, until `onScore` answers
// false: the notes after it are never read, so a capped result costs what it shows.
void forEachNoteScore(sqlite3* db, const std::vector<int64_t>& wordIds,
                      const std::function<bool(const NoteScore&)>& onScore);

// The absolute value of the 32-bit product sm × cg, wrapping as 32-bit integers do.
int32_t rankingOf(int64_t sm, int64_t cg);

}  // namespace qb::search
