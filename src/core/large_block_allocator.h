#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

// Storage for arrays that grow to many megabytes while a document is read. Touching
// fresh memory one small page at a time can cost more than reading the data that fills
// it, so blocks of kLargeBlockMinimum bytes and more are mapped on their own and the
// kernel is asked to back them with huge pages; smaller ones come from the heap.
namespace qb {

inline constexpr size_t kLargeBlockMinimum = size_t{2} << 20;

// A mapped block of at least `bytes` bytes; throws std::bad_alloc when there is none.
void* allocateLargeBlock(size_t bytes);
// Gives back a block allocateLargeBlock returned for the same `bytes`.
void freeLargeBlock(void* block, size_t bytes) noexcept;

template <typename T>
struct LargeBlockAllocator {
    using value_type = T;

    LargeBlockAllocator() = default;
    template <typename U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
        if (n * sizeof(T) < kLargeBlockMinimum) return std::allocator<T>().allocate(n);
        return static_cast<T*>(allocateLargeBlock(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept {
        if (n * sizeof(T) < kLargeBlockMinimum) return std::allocator<T>().deallocate(p, n);
        freeLargeBlock(p, n * sizeof(T));
    }

    template <typename U>
    bool operator==(const LargeBlockAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace qb
