/*
 * Keeps a bounded list of visited note ids and an index into it. The two searches only look; the
 * caller moves the index with setIndex.
 */
#include "document/note_history.h"

namespace qb {

void NoteHistory::record(int32_t noteId) {
    if (HistoryBusy) return;
    // With 5 entries and the index at 2, entries 3 and 4 go and the new id becomes entry 3.
    if (HistoryIndex + 1 < static_cast<int>(History.size()))
        History.resize(static_cast<size_t>(HistoryIndex + 1));
    History.push_back(noteId);
    HistoryIndex = static_cast<int>(History.size()) - 1;
    if (History.size() > kMaxEntries) {
        History.erase(History.begin());
        // Every entry has moved down by one, so the index follows, from 1000 to 999.
        --HistoryIndex;
    }
}

void NoteHistory::clear() {
    History.clear();
    HistoryIndex = -1;
}

std::optional<int> NoteHistory::findBack(const std::function<bool(int32_t)>& exists) const {
    if (HistoryIndex < 1) return std::nullopt;
    for (int i = HistoryIndex - 1; i >= 0; --i)
        if (exists(entry(i))) return i;
    return std::nullopt;
}

std::optional<int> NoteHistory::findForward(const std::function<bool(int32_t)>& exists) const {
    for (int i = HistoryIndex + 1; i < static_cast<int>(History.size()); ++i)
        if (exists(entry(i))) return i;
    return std::nullopt;
}

}  // namespace qb
