/*
 * Checks how notes become a tree and how that tree is walked and searched. The first test writes a
 * book from a flat list of levels, loads it and turns the resulting depths and parents back into
 * text. The second builds a tree directly with append and compares the walk, the backward steps
 * and the lookups with the same depth-first order.
 */
#include <gtest/gtest.h>

#include "book_fixtures.h"

namespace qb {
namespace {

// Each stored level list gives the depth and parent of each placed note (-1: none,
// "-" : not placed).
TEST(NoteTreePlacement, LevelsPlaceNotesAsStored) {
    struct Row {
        const char* name;
        std::vector<int32_t> levels;
        std::string expected;  // per note: depth:parentIndex, or "-" when not placed
    };
    // In {3, 4, 3, 0} the first note lands at depth 0 despite its level, and level 4 then counts
    // as its child. In {0, 2, 1} note 1 is left out, but note 2 still finds note 0 as its parent.
    const Row rows[] = {
        {"siblings and children", {0, 1, 1, 0}, "0:- 1:0 1:0 0:-"},
        {"back up two levels", {0, 1, 2, 0}, "0:- 1:0 2:1 0:-"},
        {"back to the middle", {0, 1, 2, 1}, "0:- 1:0 2:1 1:0"},
        {"first note deep is top level", {3, 4, 3, 0}, "0:- 1:0 0:- 0:-"},
        {"skipping a level is not placed", {0, 2, 1}, "0:- - 1:0"},
        {"negative level goes to the top", {0, 1, -1}, "0:- 1:0 0:-"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::pair<TNoteRecord, int32_t>> notes;
        for (size_t i = 0; i < row.levels.size(); ++i)
            notes.push_back({test::note(static_cast<int32_t>(i), nkRichText, u"n"), row.levels[i]});
        Result<Book> result = test::load(test::bookWithLevels(test::emptyBook(40), notes));
        ASSERT_TRUE(result.ok());
        // The ids are the list indexes, so each visited note fills its own slot, and a note the
        // walk never meets keeps its "-".
        std::vector<std::string> placed(row.levels.size(), "-");
        result.value().notes.forEach([&](NoteNode& node) {
            std::string parent = node.parent() && node.depth() > 0
                                     ? std::to_string(node.parent()->record.NoteId)
                                     : "-";
            placed[static_cast<size_t>(node.record.NoteId)] =
                std::to_string(node.depth()) + ":" + parent;
        });
        std::string got;
        for (const auto& p : placed) got += (got.empty() ? "" : " ") + p;
        EXPECT_EQ(got, row.expected);
    }
}

TEST(NoteTree, WalksAndFindsInTreeOrder) {
    NoteTree tree;
    NoteNode* a = tree.append(nullptr);
    NoteNode* a1 = tree.append(a);
    NoteNode* a2 = tree.append(a);
    NoteNode* b = tree.append(nullptr);
    a->record.NoteId = 1;
    a1->record.NoteId = 2;
    // The id 2 is given twice on purpose: the lookup has to return a1, the first in tree order.
    a2->record.NoteId = 2;
    a2->record.Name = u"second two";
    b->record.NoteId = 3;
    std::vector<NoteNode*> order;
    tree.forEach([&](NoteNode& n) { order.push_back(&n); });
    EXPECT_EQ(order, (std::vector<NoteNode*>{a, a1, a2, b}));
    // The step back from b goes to a2, the last child of a, and not to its sibling a.
    EXPECT_EQ(b->previous(), a2);
    EXPECT_EQ(a1->previous(), a);
    EXPECT_EQ(a->previous(), nullptr);
    EXPECT_EQ(tree.last(), b);
    EXPECT_EQ(tree.FindNoteById(2), a1);
    EXPECT_EQ(tree.FindNoteById(99), nullptr);
    EXPECT_EQ(tree.NoteNameById(99), u"");
}

}  // namespace
}  // namespace qb
