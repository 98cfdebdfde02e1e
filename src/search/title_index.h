#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qb {
class NoteNode;
class NoteTree;
}  // namespace qb

namespace qb::search {

// Every note name of a tree folded once, in tree order, so that a filter over the names
// costs one pass per key and no folding. The index points into the tree, which must
// outlive it and keep its shape; names are read when the index is made.
class TitleIndex {
public:
    // The parent position of a top-level note.
    static constexpr size_t kTopLevel = static_cast<size_t>(-1);

    explicit TitleIndex(const NoteTree& tree);

    // Notes, by their position in tree order.
    size_t size() const { return nodes_.size(); }
    NoteNode* node(size_t position) const { return nodes_[position]; }
    size_t parentOf(size_t position) const { return parents_[position]; }
    std::optional<size_t> positionOf(const NoteNode* node) const;

    // Every folded name in tree order, each followed by a NUL, which no filter word
    // holds: one scan finds a word in all names and never across two.
    std::u16string_view foldedNames() const { return folded_; }
    // Where a position's name starts in foldedNames(), and where its NUL stands.
    size_t nameStart(size_t position) const { return starts_[position]; }
    size_t nameEnd(size_t position) const { return starts_[position + 1] - 1; }
    std::u16string_view foldedName(size_t position) const;

private:
    std::vector<NoteNode*> nodes_;
    std::vector<size_t> parents_;
    std::u16string folded_;
    std::vector<size_t> starts_;  // one more than the notes: the end of the last name
    std::vector<std::pair<const NoteNode*, size_t>> byNode_;  // sorted by node
};

// Text as the title filter compares it: each UTF-16 unit upper-cased by Unicode rules,
// so that characters outside the system code page keep their identity.
std::u16string foldTitle(std::u16string_view text);

// The folded words of a filter text, split at blanks and control characters; none for
// a blank text. Only the first limits::kMaxTitleFilterChars characters count.
std::vector<std::u16string> titleFilterWords(std::u16string_view text);

}  // namespace qb::search
