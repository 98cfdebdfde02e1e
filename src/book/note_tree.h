#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "book/note_record.h"

namespace qb {

// A node of the note tree. It owns its record and its children; the record lives
// exactly as long as the node.
class NoteNode {
public:
    TNoteRecord record;
    bool expanded = false;

    using Children = std::vector<std::unique_ptr<NoteNode>>;

    NoteNode* parent() const { return parent_; }
    const Children& children() const;
    bool hasChildren() const { return children_ && !children_->empty(); }
    // 0 for a top-level node.
    int depth() const { return depth_; }
    // Position among its parent's children.
    size_t index() const { return index_; }

    // The next and previous node in tree order (pre-order), or nullptr.
    NoteNode* next() const;
    NoteNode* previous() const;

private:
    friend class NoteTree;
    NoteNode* parent_ = nullptr;  // the tree's hidden root for a top-level node
    // Most notes are leaves, and a book holds hundreds of thousands of them: a leaf keeps
    // no list, and the narrow numbers sit beside `expanded`.
    std::unique_ptr<Children> children_;
    int32_t depth_ = -1;
    uint32_t index_ = 0;
    bool isRoot() const { return depth_ < 0; }
};

// The book's tree of notes, with the expansion state and the focused node. The
// navigator is a view over it.
class NoteTree {
public:
    NoteTree();
    NoteTree(NoteTree&&) noexcept;
    NoteTree& operator=(NoteTree&&) noexcept;
    ~NoteTree();

    // Appends a new last child of `parent`, or a new top-level node for nullptr.
    NoteNode* append(NoteNode* parent);
    void clear();

    const NoteNode::Children& topLevel() const { return root_->children(); }
    NoteNode* first() const { return topLevel().empty() ? nullptr : topLevel().front().get(); }
    NoteNode* last() const;
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    NoteNode* focused() const { return focused_; }
    void setFocused(NoteNode* node) { focused_ = node; }

    // Calls f(node) for every node in tree order.
    template <typename F>
    void forEach(F&& f) const {
        for (NoteNode* n = first(); n; n = n->next()) f(*n);
    }

    // The first node in tree order whose note has that identifier, or nullptr.
    NoteNode* FindNoteById(int32_t noteId) const;
    // The first rich-text node in tree order with that identifier, or nullptr: where a
    // link by identifier and a bookmark lead.
    NoteNode* FindRichTextNoteById(int32_t noteId) const;
    // That node's name, or an empty text.
    std::u16string NoteNameById(int32_t noteId) const;

private:
    std::unique_ptr<NoteNode> root_;
    NoteNode* focused_ = nullptr;
    size_t size_ = 0;
};

}  // namespace qb
