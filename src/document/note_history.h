#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qb {

// The notes shown, oldest first, and where the reader stands among them. Back and
// Forward skip entries whose note no longer exists.
class NoteHistory {
public:
    static constexpr size_t kMaxEntries = 1000;

    // Drops the entries after the current one and appends `noteId` as the current
    // one; the oldest entry goes when there are more than kMaxEntries. Nothing while busy.
    void record(int32_t noteId);
    // After a book load: empty, index -1.
    void clear();

    bool canGoBack() const { return HistoryIndex > 0; }
    bool canGoForward() const { return HistoryIndex < static_cast<int>(History.size()) - 1; }

    // The nearest older (or newer) entry whose note `exists`, or nullopt.
    std::optional<int> findBack(const std::function<bool(int32_t)>& exists) const;
    std::optional<int> findForward(const std::function<bool(int32_t)>& exists) const;

    int32_t entry(int index) const { return History[static_cast<size_t>(index)]; }
    int index() const { return HistoryIndex; }
    void setIndex(int index) { HistoryIndex = index; }
    const std::vector<int32_t>& entries() const { return History; }

    // Set while Back or Forward moves the focus, so that the move is not recorded.
    bool HistoryBusy = false;

private:
    std::vector<int32_t> History;
    int HistoryIndex = 0;
};

}  // namespace qb
