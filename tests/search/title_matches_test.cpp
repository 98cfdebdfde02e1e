/*
 * Checks the filter that narrows a note tree to the notes whose names hold all the typed words.
 * TitleTree builds a sample book and one TitleIndex over it, and a TitleMatches is made from such
 * an index and a query. The tests then read the result as a tree again, in which the ancestors of
 * a match are kept so that it can be reached.
 */
#include "search/title_matches.h"

#include <gtest/gtest.h>

#include <string>

#include "book/note_tree.h"
#include "core/limits.h"

namespace qb::search {
namespace {

// Part One
//   Chapter 1 Beginnings
//     Section Alpha
//     Section Beta
//   Chapter 2 Crossing
// Part Two
//   Chapter 10 Endings
//   Q&A
// Straße nach Österreich
// Глава первая
// Smile 😀
// aaa…a (300 letters)
struct TitleTree {
    NoteTree tree;
    std::shared_ptr<const TitleIndex> index;

    TitleTree() {
        NoteNode* one = add(nullptr, u"Part One");
        NoteNode* first = add(one, u"Chapter 1 Beginnings");
        add(first, u"Section Alpha");
        add(first, u"Section Beta");
        add(one, u"Chapter 2 Crossing");
        NoteNode* two = add(nullptr, u"Part Two");
        add(two, u"Chapter 10 Endings");
        add(two, u"Q&A");
        add(nullptr, u"Straße nach Österreich");
        add(nullptr, u"Глава первая");
        add(nullptr, u"Smile \xD83D\xDE00");
        add(nullptr, std::u16string(300, u'a'));
        // Comes last, because the index is built from the notes and names the tree has at this
        // moment.
        index = std::make_shared<TitleIndex>(tree);
    }
    // The tree owns the new note; the returned pointer serves as the parent in further calls.
    NoteNode* add(NoteNode* parent, const std::u16string& name) {
        NoteNode* n = tree.append(parent);
        n->record.Name = name;
        return n;
    }
};

// One mark stands for each UTF-16 unit outside ASCII, so ß gives one and the surrogate pair of the
// smile gives two.
std::string utf8(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '~';
    return out;
}

// The kept tree as "name(child,child),name": what the navigator would show.
std::string outline(const TitleMatches& m, const NoteNode* parent = nullptr) {
    std::string out;
    for (NoteNode* child : m.children(parent)) {
        if (!out.empty()) out += ",";
        const std::u16string& name = child->record.Name;
        // Names over 40 units are shown by their length, so the 300 letters become a*300.
        out += name.size() > 40 ? "a*" + std::to_string(name.size()) : utf8(name);
        // The recursion asks the matches, not the note, for children, so hidden notes stay out and
        // a note without kept children gets no brackets.
        if (!m.children(child).empty()) out += "(" + outline(m, child) + ")";
    }
    return out;
}

TEST(TitleMatches, KeepsNotesHoldingEveryWordWithTheirAncestors) {
    TitleTree t;
    struct Row {
        std::u16string query;
        std::string kept;
        size_t matches;
    };
    // Words match anywhere in a name: 1 is found in Chapter 10 as well as in Chapter 1. The number
    // at the end covers matches without their ancestors, so "beta SECTION" keeps three notes and
    // counts 1.
    const Row rows[] = {
        {u"chapter",
         "Part One(Chapter 1 Beginnings,Chapter 2 Crossing),Part Two(Chapter 10 Endings)", 3},
        {u"beta SECTION", "Part One(Chapter 1 Beginnings(Section Beta))", 1},
        {u"  1\tchapter\n", "Part One(Chapter 1 Beginnings),Part Two(Chapter 10 Endings)", 2},
        {u"part", "Part One,Part Two", 2},
        {u"one section", "", 0},   // the words of a note and its ancestor do not add up
        {u"alphasection", "", 0},  // nor do the end of one name and the next
        {u"STRAßE österreich", "Stra~e nach ~sterreich", 1},
        {u"ГЛАВА", "~~~~~ ~~~~~~", 1},  // outside the code page, still without case
        {u"&", "Part Two(Q&A)", 1},
        {u"!!!", "", 0},
        {u"\xD83D", "Smile ~~", 1},  // a lone surrogate is one more character
        {u"\xDE00\xD83D", "", 0},
        {std::u16string(10000, u'A'), "a*300", 1},  // only the first characters count
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(utf8(row.query.substr(0, 40)));
        const TitleMatches m(t.index, row.query);
        EXPECT_EQ(outline(m), row.kept);
        EXPECT_EQ(m.matchCount(), row.matches);
    }
}

TEST(TitleMatches, BlankTextKeepsEveryNote) {
    TitleTree t;
    const TitleMatches m(t.index, u" \t ");
    EXPECT_EQ(m.matchCount(), t.tree.size());
    EXPECT_EQ(m.firstMatch(), t.tree.first());
    EXPECT_EQ(m.children(nullptr).size(), t.tree.topLevel().size());
    // With nothing hidden, a note's row among its kept siblings is its own index.
    t.tree.forEach([&](NoteNode& n) { EXPECT_EQ(m.rowOf(&n), n.index()); });
}

TEST(TitleMatches, RowsBranchesAndTheFirstMatch) {
    TitleTree t;
    const TitleMatches m(t.index, u"ings");  // "Beginnings", "Endings"
    const NoteNode* partOne = t.tree.topLevel()[0].get();
    const NoteNode* partTwo = t.tree.topLevel()[1].get();
    const NoteNode* beginnings = partOne->children()[0].get();
    const NoteNode* endings = partTwo->children()[0].get();
    EXPECT_EQ(m.firstMatch(), beginnings);
    EXPECT_EQ(m.rowOf(partTwo), 1u);
    // Rows count kept siblings only. Endings is the first kept child of Part Two, while Crossing,
    // which holds ing but not ings, has no row.
    EXPECT_EQ(m.rowOf(endings), 0u);
    EXPECT_EQ(m.rowOf(partOne->children()[1].get()), std::nullopt) << "hidden";
    EXPECT_TRUE(m.children(partOne->children()[1].get()).empty());
    EXPECT_EQ(m.rowOf(nullptr), std::nullopt);
    const std::vector<NoteNode*> branches = m.branches();
    EXPECT_EQ(branches, (std::vector<NoteNode*>{const_cast<NoteNode*>(partOne),
                                                const_cast<NoteNode*>(partTwo)}))
        << "the matches themselves are leaves of the kept tree";
}

TEST(TitleMatches, WordsAreFoldedAndBounded) {
    EXPECT_EQ(titleFilterWords(u"  Ab\tc\r\nÉé\x01x "),
              (std::vector<std::u16string>{u"AB", u"C", u"ÉÉ", u"X"}));
    EXPECT_TRUE(titleFilterWords(u" \t\n").empty());
    const auto words = titleFilterWords(std::u16string(limits::kMaxTitleFilterChars + 50, u'x'));
    // The 50 characters beyond the limit are cut off, not made into a second word.
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].size(), limits::kMaxTitleFilterChars);
}

TEST(TitleMatches, EmptyTreeKeepsNothing) {
    NoteTree tree;
    const TitleMatches m(std::make_shared<TitleIndex>(tree), u"a");
    EXPECT_EQ(m.matchCount(), 0u);
    EXPECT_EQ(m.firstMatch(), nullptr);
    EXPECT_TRUE(m.children(nullptr).empty());
    EXPECT_TRUE(m.branches().empty());
}

}  // namespace
}  // namespace qb::search
