/*
 * Tests the packed form of occurrence lists, from `PostingListWriter` to `readPostings`. Lists are
 * written, taken and read back, and hand-made bytes check that a damaged list raises an error that
 * names its place.
 */
#include "search/posting_list.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/error.h"

namespace qb::search {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Checks the size before `take`, because taking the bytes empties the writer.
std::vector<uint8_t> packed(const std::vector<Posting>& postings) {
    PostingListWriter writer;
    for (const Posting& posting : postings) writer.add(posting);
    EXPECT_EQ(writer.size(), static_cast<int64_t>(postings.size()));
    return writer.take();
}

TEST(PostingList, RoundTripsOccurrencesInNoteAndPositionOrder) {
    struct Row {
        const char* name;
        std::vector<Posting> given;
        std::vector<Posting> read;
    };
    // Postings come back ordered by note and then position, whatever the order of adding; the two
    // equal {4, 1} entries both stay.
    const Row rows[] = {
        {"none", {}, {}},
        {"in order", {{1, 2}, {1, 9}, {4, 1}}, {{1, 2}, {1, 9}, {4, 1}}},
        {"out of order", {{4, 1}, {1, 9}, {1, 2}, {4, 1}}, {{1, 2}, {1, 9}, {4, 1}, {4, 1}}},
        {"notes below one", {{kMin, 5}, {-3, 0}, {0, -7}}, {{kMin, 5}, {-3, 0}, {0, -7}}},
        {"extremes",
         {{kMin, kMin}, {kMin, kMax}, {kMax, kMin}, {kMax, kMax}},
         {{kMin, kMin}, {kMin, kMax}, {kMax, kMin}, {kMax, kMax}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(readPostings(packed(row.given)), row.read);
    }
}

TEST(PostingList, AddsAPackedListToWhatItHolds) {
    PostingListWriter writer;
    writer.add({5, 3});
    // The packed list is merged by order, not appended: {5, 3} was added first but is read third.
    writer.addPacked(packed({{2, 1}, {5, 1}, {9, 4}}));
    EXPECT_EQ(writer.size(), 4);
    EXPECT_EQ(readPostings(writer.take()), (std::vector<Posting>{{2, 1}, {5, 1}, {5, 3}, {9, 4}}));
    EXPECT_EQ(writer.size(), 0);
    EXPECT_TRUE(writer.take().empty());
}

TEST(PostingList, DamagedListsFailWithTheirOffset) {
    const std::vector<uint8_t> good = packed({{1, 2}, {1, 300}});
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        int64_t offset;
    };
    // The offset tells how many bytes were consumed when the error was noticed: a list that ends
    // after its fifth byte reports 5, and the eleven-byte varint reports 10, before its last byte.
    // In the last row the failure comes at 12, the end of the list.
    const Row rows[] = {
        {"cut inside a varint",
         {good.begin(), good.end() - 1},
         static_cast<int64_t>(good.size() - 1)},
        {"cut after a note", {0x81, 0x80, 0x80, 0x80, 0x08}, 5},
        {"eleven-byte varint", std::vector<uint8_t>(11, 0xFF), 10},
        {"note past int32", {0xFF, 0xFF, 0xFF, 0xFF, 0x1F, 0x02}, 5},
        {"first step zero", {0x00, 0x02}, 1},
        {"position past int32", {0x81, 0x80, 0x80, 0x80, 0x08, 0x80, 0x80, 0x80, 0x80, 0x20}, 10},
        {"position step past int32",
         {0x81, 0x80, 0x80, 0x80, 0x08, 0xFE, 0xFF, 0xFF, 0xFF, 0x0F, 0x00, 0x02},
         12},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            readPostings(row.bytes);
            // Reached when nothing is thrown; without it a damaged list that reads without error
            // would pass the test.
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.code(), ErrorCode::Inconsistent);
            EXPECT_EQ(error.offset(), row.offset) << error.what();
        }
    }
}

}  // namespace
}  // namespace qb::search
