/*
 * Checks stepping between rich-text notes in one small tree: forwards, backwards, from a
 * container, from no note and off either end.
 */
#include "display/note_walks.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

// Notebook N holds rich-text pages a and b; c is a top-level page; z shows nothing.
struct Fixture {
    NoteTree tree;
    NoteNode *notebook, *a, *b, *c, *z;
    Fixture() {
        notebook = tree.append(nullptr);
        notebook->record.Kind = nkNotebook;
        a = tree.append(notebook);
        b = tree.append(notebook);
        c = tree.append(nullptr);
        z = tree.append(nullptr);
        // a, b and c get no Kind, so the expectations rely on a new record being rich text.
        z->record.Kind = nkOther;
    }
};

TEST(NoteWalks, StepThroughRichTextNotesInTreeOrder) {
    Fixture f;
    EXPECT_EQ(nextRichTextNote(f.tree, f.notebook), f.a) << "into the focused notebook";
    EXPECT_EQ(nextRichTextNote(f.tree, f.b), f.c);
    EXPECT_EQ(nextRichTextNote(f.tree, f.c), nullptr) << "nothing after the last page";
    // Only the notebook comes before a, and it is passed over.
    EXPECT_EQ(previousRichTextNote(f.tree, f.a), nullptr);
    EXPECT_EQ(previousRichTextNote(f.tree, f.z), f.c);
    EXPECT_EQ(firstRichTextNote(f.tree), f.a);
    EXPECT_EQ(lastRichTextNote(f.tree), f.c);
    EXPECT_EQ(nextRichTextNote(f.tree, nullptr), f.a) << "no focus starts at the first node";
}

}  // namespace
}  // namespace qb
