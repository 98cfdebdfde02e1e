/*
 * Checks that slices of a byte buffer share its memory, keep it alive once the whole is gone, and
 * are refused when they reach outside it.
 */
#include "core/shared_bytes.h"

#include <gtest/gtest.h>

#include "core/error.h"

namespace qb {
namespace {

TEST(SharedBytes, SlicesShareTheBufferAndOutliveTheirWhole) {
    SharedBytes part;
    {
        const SharedBytes whole(std::vector<uint8_t>{1, 2, 3, 4, 5});
        part = whole.slice(1, 3);
        EXPECT_EQ(part.data(), whole.data() + 1) << "a slice is no copy";
    }
    EXPECT_EQ(std::vector<uint8_t>(part.begin(), part.end()), (std::vector<uint8_t>{2, 3, 4}));
    // An offset equal to the size is allowed when the count is 0.
    EXPECT_TRUE(part.slice(3, 0).empty());
}

TEST(SharedBytes, SlicesBeyondTheBytesAreRefused) {
    const SharedBytes whole{1, 2, 3};
    struct Row {
        int64_t offset, count;
    };
    // {4, 0} is empty but starts past the 3 bytes; with {1, INT64_MAX} a plain sum of offset and
    // count would overflow.
    for (const Row& row : {Row{-1, 1}, Row{0, -1}, Row{4, 0}, Row{2, 2}, Row{1, INT64_MAX}}) {
        SCOPED_TRACE(std::to_string(row.offset) + "+" + std::to_string(row.count));
        try {
            whole.slice(row.offset, row.count);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), ErrorCode::Truncated);
        }
    }
}

}  // namespace
}  // namespace qb
