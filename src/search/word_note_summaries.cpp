#include "search/word_note_summaries.h"

#include <algorithm>

namespace qb::search {

namespace {

// Moves the summaries of one word, words[begin, end), to words[out...] in note order,
// those of the same note merged into one; `out` never passes `begin`.
void mergeSameNotes(std::vector<WordNoteSummary>& words, size_t begin, size_t end, size_t& out) {
    auto byNote = [](const WordNoteSummary& a, const WordNoteSummary& b) {
        return a.noteId < b.noteId;
    };
    // Notes arrive in tree order, which is nearly always note order already.
    if (!std::is_sorted(words.begin() + static_cast<ptrdiff_t>(begin),
                        words.begin() + static_cast<ptrdiff_t>(end), byNote))
        std::stable_sort(words.begin() + static_cast<ptrdiff_t>(begin),
                         words.begin() + static_cast<ptrdiff_t>(end), byNote);
    const size_t wordOut = out;
    for (size_t i = begin; i < end; ++i) {
        const WordNoteSummary& next = words[i];
        if (out > wordOut && words[out - 1].noteId == next.noteId) {
            WordNoteSummary& last = words[out - 1];
            last.occurrences += next.occurrences;
            last.firstPosition = std::min(last.firstPosition, next.firstPosition);
            last.lastPosition = std::max(last.lastPosition, next.lastPosition);
        } else {
            words[out++] = next;
        }
    }
}

}  // namespace

void WordNoteSummaries::add(uint32_t slot, int64_t wordId, int32_t noteId, int32_t position) {
    if (slot >= latestOfSlot_.size()) {
        latestOfSlot_.resize(slot + 1, kNone);
        wordIdOfSlot_.resize(slot + 1);
    }
    wordIdOfSlot_[slot] = wordId;
    size_t& latest = latestOfSlot_[slot];
    if (latest != kNone && entries_[latest].noteId == noteId) {
        Entry& entry = entries_[latest];
        ++entry.occurrences;
        entry.first = std::min(entry.first, position);
        entry.last = std::max(entry.last, position);
        return;
    }
    latest = entries_.size();
    entries_.push_back({slot, noteId, 1, position, position});
}

// A counting sort by slot keeps each word's summaries in the order they arrived.
std::vector<WordNoteSummary> WordNoteSummaries::takeSorted() {
    std::vector<size_t> startOfSlot(latestOfSlot_.size() + 1, 0);
    for (const Entry& entry : entries_) ++startOfSlot[entry.slot + 1];
    for (size_t slot = 1; slot < startOfSlot.size(); ++slot)
        startOfSlot[slot] += startOfSlot[slot - 1];
    std::vector<WordNoteSummary> sorted(entries_.size());
    std::vector<size_t> next(startOfSlot.begin(), startOfSlot.end() - 1);
    for (const Entry& entry : entries_)
        sorted[next[entry.slot]++] = {wordIdOfSlot_[entry.slot], entry.noteId, entry.occurrences,
                                      entry.first, entry.last};
    size_t out = 0;
    for (size_t slot = 0; slot + 1 < startOfSlot.size(); ++slot)
        mergeSameNotes(sorted, startOfSlot[slot], startOfSlot[slot + 1], out);
    sorted.resize(out);
    *this = WordNoteSummaries();
    return sorted;
}

}  // namespace qb::search
