#include "core/large_block_allocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace qb {
namespace {

// Growing past the threshold moves the elements from a heap block into mapped blocks and
// between mapped blocks; every move must keep them, and each block must be freed whole.
TEST(LargeBlockAllocator, KeepsElementsAcrossHeapAndMappedBlocks) {
    std::vector<uint64_t, LargeBlockAllocator<uint64_t>> values;
    const size_t count = 3 * kLargeBlockMinimum / sizeof(uint64_t) + 5;
    for (uint64_t i = 0; i < count; ++i) values.push_back(i * 7);
    ASSERT_GE(values.capacity() * sizeof(uint64_t), kLargeBlockMinimum);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(values.data()) % kLargeBlockMinimum, 0u);
    for (uint64_t i = 0; i < count; ++i) ASSERT_EQ(values[i], i * 7) << i;

    values.resize(10);
    values.shrink_to_fit();
    EXPECT_LT(values.capacity() * sizeof(uint64_t), kLargeBlockMinimum);
    EXPECT_EQ(std::accumulate(values.begin(), values.end(), uint64_t{0}), 7u * 45);
}

TEST(LargeBlockAllocator, RefusesSizesPastTheAddressSpace) {
    LargeBlockAllocator<uint64_t> allocator;
    EXPECT_THROW(allocator.allocate(SIZE_MAX / 4), std::bad_array_new_length);
    EXPECT_THROW(allocator.allocate(SIZE_MAX / 16), std::bad_alloc);
}

}  // namespace
}  // namespace qb
