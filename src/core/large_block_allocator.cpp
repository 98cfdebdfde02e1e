#include "core/large_block_allocator.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace qb {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

size_t pageRounded(size_t bytes) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

}  // namespace

void* allocateLargeBlock(size_t bytes) {
    const size_t length = pageRounded(bytes);
    if (length < bytes || length > SIZE_MAX - kHugePage) throw std::bad_alloc();
    // A huge page needs an aligned start: map one more, then give back the ends.
    const size_t mapped = length + kHugePage;
    void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) munmap(raw, aligned - start);
    if (const size_t tail = start + mapped - (aligned + length))
        munmap(reinterpret_cast<void*>(aligned + length), tail);
    void* block = reinterpret_cast<void*>(aligned);
    // Advice only: without huge pages the block works the same, page by page.
    madvise(block, length, MADV_HUGEPAGE);
    return block;
}

void freeLargeBlock(void* block, size_t bytes) noexcept {
    munmap(block, pageRounded(bytes));
}

}  // namespace qb
