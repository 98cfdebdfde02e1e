#include "search/word_note_summaries.h"

#include <gtest/gtest.h>

namespace qb::search {
namespace {

TEST(WordNoteSummaries, OrdersByWordAndNoteAndMergesANoteMetTwice) {
    WordNoteSummaries summaries;
    // Slot 1 is word 20, slot 0 word 10. Note 9 comes before note 4 in the tree, and
    // note 4 is met a second time after note 5.
    summaries.add(1, 20, 9, 1);
    summaries.add(0, 10, 9, 2);
    summaries.add(1, 20, 9, 3);
    summaries.add(1, 20, 4, 7);
    summaries.add(1, 20, 5, 2);
    summaries.add(1, 20, 4, 1);
    summaries.add(0, 10, 4, 3);
    EXPECT_EQ(summaries.takeSorted(), (std::vector<WordNoteSummary>{
                                          {10, 4, 1, 3, 3},
                                          {10, 9, 1, 2, 2},
                                          {20, 4, 2, 1, 7},
                                          {20, 5, 1, 2, 2},
                                          {20, 9, 2, 1, 3},
                                      }));
    EXPECT_TRUE(summaries.takeSorted().empty());
}

}  // namespace
}  // namespace qb::search
