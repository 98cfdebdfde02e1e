/*
 * Checks the navigator tree on two levels. The icon and caption rules are asked of NavigatorModel
 * directly, with hand-built nodes and records and no window. The last test writes a small book to
 * disk, opens it in the main form and follows the focused node through opening, collapsing and
 * typed search, so the tree view and the model are exercised together.
 */
#include <gtest/gtest.h>

#include "reader/builtin_icons.h"
#include "reader/navigator_view.h"
#include "reader_fixtures.h"

namespace qb::test {
namespace {

TEST(Navigator, NotebookIconsFollowExpansion) {
    NoteTree tree;
    NoteNode* full = tree.append(nullptr);
    full->record.Kind = nkNotebook;
    full->record.ImageIndex = 3;
    // The child is what lets the expanded notebook switch to its open icon, 3 +
    // kOpenNotebookOffset; expansion alone is not enough, as the childless notebook below shows.
    tree.append(full);
    NoteNode* empty = tree.append(nullptr);
    empty->record.Kind = nkNotebook;
    empty->record.ImageIndex = 2;
    empty->expanded = true;
    EXPECT_EQ(NavigatorModel::imageIndexOf(*full), 3);
    full->expanded = true;
    EXPECT_EQ(NavigatorModel::imageIndexOf(*full), 3 + kOpenNotebookOffset);
    EXPECT_EQ(NavigatorModel::imageIndexOf(*empty), 2) << "no children: closed icon";
    EXPECT_EQ(builtinNavigatorIcons().size(), static_cast<size_t>(kBuiltinIconCount));
}

TEST(Navigator, CaptionFonts) {
    NavigatorModel model;
    QFont base("DejaVu Sans");
    base.setPointSize(9);
    model.setBaseFont(base);
    TNoteRecord r;
    r.changeRare().CaptionFontSize = 120;
    r.changeRare().CaptionUnderline = true;
    r.changeRare().CaptionStrikeOut = false;
    r.changeRare().CaptionBold = true;
    QFont f = model.captionFont(r);
    EXPECT_EQ(f.pointSize(), 9) << "sizes outside 1..99 keep the tree's";
    EXPECT_TRUE(f.strikeOut()) << "the underline flag draws struck through";
    EXPECT_FALSE(f.underline());
    EXPECT_TRUE(f.bold());
    r.changeRare().CaptionFontSize = 99;
    r.changeRare().CaptionUnderline = false;
    r.changeRare().CaptionStrikeOut = true;
    f = model.captionFont(r);
    EXPECT_EQ(f.pointSize(), 99);
    EXPECT_FALSE(f.strikeOut());
}

TEST(Navigator, CollapsingMakesTheNotebookCurrentAndSearchFindsHiddenNodes) {
    BookFixture fixture;
    fixture.page(nullptr, u"Welcome");
    NoteNode* notebook = fixture.add(nullptr, nkNotebook, u"Notebook");
    notebook->record.Expanded = true;
    fixture.page(notebook, u"Inside");
    NoteNode* closed = fixture.add(nullptr, nkNotebook, u"Closed");
    fixture.page(closed, u"Chapter one");
    // Ids follow the order of creation: Welcome 1, Notebook 2, Inside 3, Closed 4, Chapter one 5.
    fixture.book.initialNoteId = 3;
    DialogScript dialogs;
    TMainReaderForm form({fixture.write()});
    NavigatorView* vst = form.vst();
    EXPECT_EQ(vst->focusedNode()->record.Name, u"Inside");

    vst->collapse(vst->navigatorModel()->indexOf(form.document()->book()->notes.FindNoteById(2)));
    EXPECT_EQ(vst->focusedNode()->record.Name, u"Notebook");

    vst->keyboardSearch("c");
    // The two keys add up to "ch". "c" alone would also fit Closed, which comes first.
    vst->keyboardSearch("h");
    EXPECT_EQ(vst->focusedNode()->record.Name, u"Chapter one") << "found under a collapsed node";
    EXPECT_TRUE(incrementalSearchMatches("CHAP", "chapter one"));
    // Typed text longer than the caption still matches when it begins with the whole caption.
    EXPECT_TRUE(incrementalSearchMatches("chapter one and more", "Chapter one"));
    EXPECT_FALSE(incrementalSearchMatches("ci", "Chapter one"));
}

}  // namespace
}  // namespace qb::test
