#pragma once

#include "book/note_tree.h"

namespace qb {

// The rich-text note the page commands step to, walking every node in tree order
// (collapsed ones included); nullptr when none lies in that direction. `from` is the
// focused node, or nullptr to start at the first node.
NoteNode* nextRichTextNote(const NoteTree& tree, const NoteNode* from);
NoteNode* previousRichTextNote(const NoteTree& tree, const NoteNode* from);
NoteNode* firstRichTextNote(const NoteTree& tree);
NoteNode* lastRichTextNote(const NoteTree& tree);

}  // namespace qb
