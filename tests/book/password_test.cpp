/*
 * Checks the password scrambler and the gate that decides whether a note may be opened. Notes keep
 * only the scrambled form, and the gate compares answers with it through callbacks that count how
 * often it asks and complains. The gate test is one sequence: each step relies on the password
 * accepted before it.
 */
#include "book/password.h"

#include <gtest/gtest.h>

#include "book/note_tree.h"

namespace qb {
namespace {

TEST(Password, ScramblerKeepsLengthAndIsCaseSensitive) {
    EXPECT_EQ(ScramblePassword("").size(), 0u);
    EXPECT_EQ(ScramblePassword("Secret").size(), 6u);
    EXPECT_NE(ScramblePassword("Secret"), ScramblePassword("secret"));
    // The first byte is the input XOR the start key's high byte (0x4B).
    EXPECT_EQ(static_cast<uint8_t>(ScramblePassword("A")[0]), 'A' ^ 0x4B);
    // The key runs on the output byte: "AB" differs from "A" followed by a fresh "B".
    EXPECT_NE(ScramblePassword("AB")[1], ScramblePassword("B")[0]);
    EXPECT_FALSE(PasswordMatches("", ScramblePassword("x")));
    EXPECT_TRUE(PasswordMatches("pässword", ScramblePassword("pässword")));
}

TEST(Password, GateRemembersTheLastAcceptedPassword) {
    NoteTree tree;
    auto protect = [&](const char* password) {
        NoteNode* n = tree.append(nullptr);
        n->record.changeRare().Password = ScramblePassword(password);
        return n;
    };
    NoteNode* open = tree.append(nullptr);
    NoteNode* a1 = protect("one");
    NoteNode* a2 = protect("one");
    NoteNode* b = protect("two");

    NotePasswordGate gate;
    int asked = 0, wrong = 0;
    std::string answer;
    auto ask = [&]() -> std::optional<std::string> {
        ++asked;
        if (answer == "<cancel>") return std::nullopt;
        return answer;
    };
    auto onWrong = [&] { ++wrong; };

    EXPECT_TRUE(gate.CheckNotePassword(open, false, ask, onWrong));
    // The refusals for loading and for a null note come before any question, as the count of 0
    // below confirms.
    EXPECT_FALSE(gate.CheckNotePassword(a1, true, ask, onWrong)) << "refused while loading";
    EXPECT_FALSE(gate.CheckNotePassword(nullptr, false, ask, onWrong));
    EXPECT_EQ(asked, 0);

    answer = "<cancel>";
    EXPECT_FALSE(gate.CheckNotePassword(a1, false, ask, onWrong));
    EXPECT_EQ(wrong, 0) << "cancel says nothing";
    // The answer differs from "one" only in case, so it has to count as wrong.
    answer = "ONE";
    EXPECT_FALSE(gate.CheckNotePassword(a1, false, ask, onWrong));
    EXPECT_EQ(wrong, 1);
    answer = "one";
    EXPECT_TRUE(gate.CheckNotePassword(a1, false, ask, onWrong));
    int before = asked;
    EXPECT_TRUE(gate.CheckNotePassword(a2, false, ask, onWrong));
    EXPECT_EQ(asked, before) << "a note sharing the password opens without asking";
    answer = "two";
    EXPECT_TRUE(gate.CheckNotePassword(b, false, ask, onWrong));
    answer = "<cancel>";
    EXPECT_FALSE(gate.CheckNotePassword(a1, false, ask, onWrong)) << "only the last is remembered";
    // The gate last accepted "two", so b would still be open here without this call.
    gate.forget();
    EXPECT_FALSE(gate.isOpen(*b));
}

}  // namespace
}  // namespace qb
