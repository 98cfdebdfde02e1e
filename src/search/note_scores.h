#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "search/lexicon.h"

namespace qb::search {

// A note that holds every query word: how often it holds them all together, and whether
// each once as a whole word.
struct NoteScore {
    int32_t noteId = 0;
    int32_t occurrences = 0;
    bool wholeWords = true;

    bool operator==(const NoteScore&) const = default;
};

// The notes that hold, for each query word, one of the words of `wordsOf` at that place
// (ids of `wordlist`), handed over in note order until `onScore` answers false. Read from
// the lexicon's per-note summary `wordnote`, so that no single occurrence is visited.
// Throws sqlError().
void forEachNoteScore(sqlite3* db, const std::vector<std::vector<WordMatch>>& wordsOf,
                      const std::function<bool(const NoteScore&)>& onScore);

}  // namespace qb::search
