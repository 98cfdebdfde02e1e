#include "search/word_slots.h"

#include <gtest/gtest.h>

namespace qb::search {
namespace {

TEST(WordSlots, NumbersKeysInTheOrderFirstMetAcrossGrowth) {
    WordSlots slots;
    bool added = false;
    // Enough keys to grow the table several times; some share a prefix or a length.
    for (uint32_t i = 0; i < 5000; ++i) {
        ASSERT_EQ(slots.findOrAdd("W" + std::to_string(i), added), i);
        ASSERT_TRUE(added);
    }
    for (uint32_t i = 0; i < 5000; i += 7) {
        EXPECT_EQ(slots.findOrAdd("W" + std::to_string(i), added), i);
        EXPECT_FALSE(added);
    }
    EXPECT_EQ(slots.findOrAdd("", added), 5000u);
    EXPECT_TRUE(added);
    EXPECT_EQ(slots.findOrAdd(std::string(300, 'L'), added), 5001u);
    EXPECT_EQ(slots.findOrAdd("", added), 5000u);
    EXPECT_FALSE(added);
    EXPECT_EQ(slots.size(), 5002u);
}

}  // namespace
}  // namespace qb::search
