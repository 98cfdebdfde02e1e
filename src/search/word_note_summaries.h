#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qb::search {

// The `wordnote` row of one word in one note.
struct WordNoteSummary {
    int64_t wordId = 0;
    int32_t noteId = 0;
    int64_t occurrences = 0;
    int32_t firstPosition = 0;
    int32_t lastPosition = 0;

    bool operator==(const WordNoteSummary&) const = default;
};

// Summarises occurrences per word and note as they arrive, note after note, without a
// lookup per occurrence: a word's latest summary is the only one an occurrence of the
// same note can extend.
class WordNoteSummaries {
public:
    // `slot` numbers the word densely from 0, in the order of the word ids.
    void add(uint32_t slot, int64_t wordId, int32_t noteId, int32_t position);

    // One summary per word and note, ordered by word id and note, as the `wordnote` key
    // orders them so that they can be stored append-only. A note met more than once
    // (its identifier used twice in the book) gives one summary of all its occurrences.
    // Leaves the summaries empty.
    std::vector<WordNoteSummary> takeSorted();

private:
    struct Entry {
        uint32_t slot;
        int32_t noteId;
        int64_t occurrences;
        int32_t first;
        int32_t last;
    };
    static constexpr size_t kNone = SIZE_MAX;

    std::vector<Entry> entries_;
    std::vector<size_t> latestOfSlot_;
    std::vector<int64_t> wordIdOfSlot_;
};

}  // namespace qb::search
