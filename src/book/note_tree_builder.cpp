#include "book/note_tree_builder.h"

#include "book/note_tree.h"
#include "core/limits.h"

namespace qb {

NoteNode* NoteTreeBuilder::appendAt(NoteNode* parent, int32_t level) {
    NoteNode* node = tree_.append(parent);
    path_.push_back(node);
    levels_.push_back(level);
    return node;
}

NoteNode* NoteTreeBuilder::place(int32_t level) {
    if (path_.empty()) return appendAt(nullptr, level);
    const int32_t previous = levels_.back();
    if (level == previous) {
        path_.pop_back();
        levels_.pop_back();
        return appendAt(path_.empty() ? nullptr : path_.back(), level);
    }
    if (static_cast<int64_t>(level) == static_cast<int64_t>(previous) + 1) {
        if (static_cast<int>(path_.size()) >= limits::kMaxTreeDepth) return nullptr;
        return appendAt(path_.back(), level);
    }
    if (level > previous) return nullptr;
    // Walk up from the previous note's parent to a node of the same level and
    // become its next sibling; with none on the way the note goes to the top.
    path_.pop_back();
    levels_.pop_back();
    while (!path_.empty() && levels_.back() != level) {
        path_.pop_back();
        levels_.pop_back();
    }
    if (path_.empty()) return appendAt(nullptr, level);
    path_.pop_back();
    levels_.pop_back();
    return appendAt(path_.empty() ? nullptr : path_.back(), level);
}

}  // namespace qb
