/*
 * Keeps notes as nodes owned by their parent's child list, under a hidden root of depth -1, and
 * walks them in pre-order without recursion. append sets the parent, depth and index that next and
 * previous rely on to find a neighbour, and the lookups are linear walks from first() through
 * next().
 */
#include "book/note_tree.h"

namespace qb {

const NoteNode::Children& NoteNode::children() const {
    // One shared empty list stands in for a leaf's absent one, so callers can iterate without a
    // null check.
    static const Children kNone;
    return children_ ? *children_ : kNone;
}

NoteNode* NoteNode::next() const {
    if (hasChildren()) return children_->front().get();
    // Climbs until a node has a later sibling. With top-level A and B, and A1 the only child of A,
    // next() of A1 climbs to A and answers B; reaching the root ends the walk.
    for (const NoteNode* n = this; !n->isRoot(); n = n->parent_) {
        const auto& siblings = n->parent_->children();
        size_t i = n->index();
        if (i + 1 < siblings.size()) return siblings[i + 1].get();
    }
    return nullptr;
}

NoteNode* NoteNode::previous() const {
    size_t i = index();
    if (i == 0) return parent_->isRoot() ? nullptr : parent_;
    // The node before this one is the deepest last descendant of the previous sibling, or that
    // sibling itself when it is a leaf.
    NoteNode* n = parent_->children()[i - 1].get();
    while (n->hasChildren()) n = n->children_->back().get();
    return n;
}

NoteTree::NoteTree() : root_(std::make_unique<NoteNode>()) {}
NoteTree::NoteTree(NoteTree&&) noexcept = default;
NoteTree& NoteTree::operator=(NoteTree&&) noexcept = default;

// Children are freed bottom-up without recursion, so a deep tree cannot exhaust the stack.
NoteTree::~NoteTree() {
    clear();
}

void NoteTree::clear() {
    // A moved-from tree has no root, and its destructor still comes through here.
    if (!root_) return;
    NoteNode::Children pending;
    if (root_->children_) pending = std::move(*root_->children_);
    root_->children_.reset();
    while (!pending.empty()) {
        // The children move to `pending` before `node` is freed, so each destructor finds only
        // empty pointers below it.
        std::unique_ptr<NoteNode> node = std::move(pending.back());
        pending.pop_back();
        if (node->children_)
            for (auto& child : *node->children_) pending.push_back(std::move(child));
    }
    focused_ = nullptr;
    size_ = 0;
}

NoteNode* NoteTree::append(NoteNode* parent) {
    NoteNode* owner = parent ? parent : root_.get();
    auto node = std::make_unique<NoteNode>();
    node->parent_ = owner;
    node->depth_ = owner->depth_ + 1;
    if (!owner->children_) owner->children_ = std::make_unique<NoteNode::Children>();
    node->index_ = static_cast<uint32_t>(owner->children_->size());
    owner->children_->push_back(std::move(node));
    ++size_;
    // `node` was moved from above, so the pointer comes from the list; it stays valid when the
    // list grows, since only the owning pointers move.
    return owner->children_->back().get();
}

NoteNode* NoteTree::last() const {
    if (topLevel().empty()) return nullptr;
    NoteNode* n = topLevel().back().get();
    while (n->hasChildren()) n = n->children().back().get();
    return n;
}

NoteNode* NoteTree::FindNoteById(int32_t noteId) const {
    for (NoteNode* n = first(); n; n = n->next())
        if (n->record.NoteId == noteId) return n;
    return nullptr;
}

NoteNode* NoteTree::FindRichTextNoteById(int32_t noteId) const {
    for (NoteNode* n = first(); n; n = n->next())
        if (n->record.Kind == nkRichText && n->record.NoteId == noteId) return n;
    return nullptr;
}

std::u16string NoteTree::NoteNameById(int32_t noteId) const {
    NoteNode* n = FindNoteById(noteId);
    return n ? n->record.Name : std::u16string();
}

}  // namespace qb
