/*
 * Exercises a list of visited note ids with a current position. Finding a step and taking it are
 * separate: findBack and findForward return an index, not an id, and the caller moves there with
 * setIndex. A new visit goes in after the current entry and drops those that followed it.
 */
#include "document/note_history.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

auto all = [](int32_t) { return true; };

TEST(NoteHistory, BackForwardAndANewVisitDropTheRest) {
    NoteHistory h;
    h.clear();
    EXPECT_EQ(h.index(), -1);
    for (int32_t id : {1, 2, 3}) h.record(id);  // A, B, C
    EXPECT_EQ(h.index(), 2);
    EXPECT_EQ(h.findBack(all), 1);
    h.setIndex(1);
    h.setIndex(*h.findBack(all));
    EXPECT_EQ(h.index(), 0);
    EXPECT_FALSE(h.canGoBack());
    EXPECT_TRUE(h.canGoForward());
    EXPECT_EQ(h.findForward(all), 1);

    h.record(4);  // D from A
    EXPECT_EQ(h.entries(), (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(h.index(), 1);
    EXPECT_FALSE(h.canGoForward());
}

TEST(NoteHistory, SkipsMissingNotesAndIgnoresBusyMoves) {
    NoteHistory h;
    for (int32_t id : {1, 2, 3}) h.record(id);
    // From index 2 the search passes over note 2 at index 1 and stops at index 0.
    EXPECT_EQ(h.findBack([](int32_t id) { return id != 2; }), 0);
    EXPECT_EQ(h.findBack([](int32_t) { return false; }), std::nullopt);
    h.HistoryBusy = true;
    h.record(9);
    EXPECT_EQ(h.entries().size(), 3u);
}

TEST(NoteHistory, KeepsAThousandEntries) {
    NoteHistory h;
    h.clear();
    for (int32_t id = 1; id <= 1001; ++id) h.record(id);
    EXPECT_EQ(h.entries().size(), NoteHistory::kMaxEntries);
    EXPECT_EQ(h.entries().front(), 2);
    EXPECT_EQ(h.entry(h.index()), 1001);
    EXPECT_EQ(h.entry(*h.findBack(all)), 1000);
}

}  // namespace
}  // namespace qb
