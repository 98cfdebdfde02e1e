/*
 * Finds the nearest rich-text note by following the tree's next and previous links one node at a
 * time, passing over other kinds.
 */
#include "display/note_walks.h"

namespace qb {
namespace {

bool isRichText(const NoteNode* n) {
    return n->record.Kind == nkRichText;
}

NoteNode* walkForward(NoteNode* n) {
    for (; n; n = n->next())
        if (isRichText(n)) return n;
    return nullptr;
}

NoteNode* walkBackward(NoteNode* n) {
    for (; n; n = n->previous())
        if (isRichText(n)) return n;
    return nullptr;
}

}  // namespace

NoteNode* nextRichTextNote(const NoteTree& tree, const NoteNode* from) {
    // The walk starts one step past `start`, so the focused note is not its own answer; without a
    // focus, the first node is passed over in the same way.
    const NoteNode* start = from ? from : tree.first();
    return start ? walkForward(start->next()) : nullptr;
}

NoteNode* previousRichTextNote(const NoteTree& tree, const NoteNode* from) {
    const NoteNode* start = from ? from : tree.first();
    return start ? walkBackward(start->previous()) : nullptr;
}

NoteNode* firstRichTextNote(const NoteTree& tree) {
    return walkForward(tree.first());
}

NoteNode* lastRichTextNote(const NoteTree& tree) {
    return walkBackward(tree.last());
}

}  // namespace qb
