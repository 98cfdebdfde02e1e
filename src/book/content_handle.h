#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/shared_bytes.h"

namespace qb {

class ContentStore;

// A note's content: bytes held in memory (a book read from memory, or made by a writer),
// or a place in the book's file read when the content is needed. Its size is known
// without reading it. Copying one is cheap and copies no content.
class ContentHandle {
public:
    ContentHandle() = default;
    // Content held in memory; implicit, as for the bytes it holds.
    ContentHandle(SharedBytes bytes);           // NOLINT
    ContentHandle(std::vector<uint8_t> bytes);  // NOLINT
    ContentHandle(std::initializer_list<uint8_t> bytes);
    // `size` bytes at `offset` of the file behind `store`.
    ContentHandle(std::shared_ptr<ContentStore> store, int64_t offset, size_t size);

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // The content's bytes. Content in memory is always there; content in the file is read
    // (or taken from the book's cache) now, and throws qb::Error when it cannot be: Io
    // with kBookChangedOnDisk when the file is no longer the one the book was read from,
    // Io when it cannot be read. The caller holds the bytes as long as it needs them.
    SharedBytes load() const;

    void assign(size_t count, uint8_t value) { *this = std::vector<uint8_t>(count, value); }
    template <typename It>
    void assign(It first, It last) {
        *this = std::vector<uint8_t>(first, last);
    }

private:
    SharedBytes bytes_;
    std::shared_ptr<ContentStore> store_;  // null: the bytes are in memory
    int64_t offset_ = 0;
    size_t size_ = 0;
};

}  // namespace qb
