#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qb {

// Bytes nobody changes, shared by whoever holds them: a whole book file read into
// memory once, and the slices of it that notes keep as their streams. Copying one is
// cheap and keeps the whole buffer alive, so a note's content lives as long as any
// holder needs it, and no holder ever sees it change.
class SharedBytes {
public:
    SharedBytes() = default;
    // Takes the bytes over (tests and writers build streams this way).
    SharedBytes(std::vector<uint8_t> bytes);  // NOLINT: implicit on purpose
    // A contiguous range: it passes as std::span<const uint8_t> wherever bytes are read.
    SharedBytes(std::initializer_list<uint8_t> bytes);

    // Takes over `size` bytes at `owner`, which nobody changes once they are handed out.
    SharedBytes(std::shared_ptr<const uint8_t[]> owner, size_t size);

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const uint8_t* begin() const { return data_; }
    const uint8_t* end() const { return data_ + size_; }
    uint8_t operator[](size_t i) const { return data_[i]; }
    std::span<const uint8_t> span() const { return {data_, size_}; }
    // Equal bytes, wherever they are held.
    bool operator==(const SharedBytes& other) const {
        return size_ == other.size_ &&
               (data_ == other.data_ || std::equal(begin(), end(), other.begin()));
    }

    // `count` bytes from `offset`, sharing this buffer. Throws Error(Truncated) when
    // they do not lie inside these bytes.
    SharedBytes slice(int64_t offset, int64_t count) const;

    void assign(size_t count, uint8_t value) { *this = std::vector<uint8_t>(count, value); }
    template <typename It>
    void assign(It first, It last) {
        *this = std::vector<uint8_t>(first, last);
    }

private:
    std::shared_ptr<const void> owner_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace qb
