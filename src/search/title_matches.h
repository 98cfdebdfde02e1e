#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "search/title_index.h"

namespace qb::search {

// The notes a title filter keeps: those whose names hold every word of the filter text
// (in any order, without case) and their ancestors, so that the tree keeps its shape.
// Made in a few passes over the index, without a look at the tree; it shares the index
// and so stays valid as long as the tree does.
class TitleMatches {
public:
    // Filters by the words of `text` (titleFilterWords); a text without words keeps
    // every note.
    TitleMatches(std::shared_ptr<const TitleIndex> index, std::u16string_view text);

    // The notes whose names match, in tree order; their ancestors are kept, not matched.
    size_t matchCount() const { return matches_.size(); }
    NoteNode* firstMatch() const;
    // The kept children of `parent` (nullptr: the top level) in tree order; none for a
    // note the filter hides.
    std::span<NoteNode* const> children(const NoteNode* parent) const;
    // The row of a kept note among its parent's kept children; nothing when it is hidden.
    std::optional<size_t> rowOf(const NoteNode* node) const;
    // The kept notes with kept children, in tree order: opened, they show every match.
    std::vector<NoteNode*> branches() const;

private:
    static constexpr size_t kHidden = static_cast<size_t>(-1);

    void findMatches(std::vector<std::u16string> words);
    void keepMatchesAndAncestors();
    void listKeptChildren();
    // The slot of a position's kept children in childStart_; the top level has the last.
    size_t slotOf(size_t parentPosition) const;

    std::shared_ptr<const TitleIndex> index_;
    std::vector<size_t> matches_;
    std::vector<size_t> rows_;        // by position; kHidden for a hidden note
    std::vector<size_t> childStart_;  // by slot, one more than the slots
    std::vector<NoteNode*> children_;
};

}  // namespace qb::search
