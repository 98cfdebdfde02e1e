#pragma once

#include <compare>
#include <cstdint>
#include <span>
#include <vector>

#include "core/byte_reader.h"

namespace qb::search {

// One occurrence of a word: the note it is in and its position there.
struct Posting {
    int32_t noteId = 0;
    int32_t position = 0;

    auto operator<=>(const Posting&) const = default;
};

// The occurrences of one word packed into bytes, ordered by note and position. Each
// occurrence is two unsigned LEB128 varints: the step from the previous note id (from
// one below the smallest int32 for the first, so 0 means "the same note"), then for a
// new note its position zigzag-encoded, for the same note the step from the previous
// position.
class PostingListWriter {
public:
    // Occurrences may come in any order; while they come in order they are packed at
    // once, which is how a build delivers them (note after note, position after position).
    void add(Posting posting);
    // Adds every occurrence of a packed list; throws as PostingListReader does.
    void addPacked(std::span<const uint8_t> packed);
    int64_t size() const { return count_; }
    // The packed list of everything added; leaves the writer empty.
    std::vector<uint8_t> take();

private:
    void pack(Posting posting);

    std::vector<uint8_t> bytes_;
    // Every occurrence, once one came out of order; packed by take() after sorting.
    std::vector<Posting> unordered_;
    Posting last_;
    int64_t count_ = 0;
};

// Reads a packed list through a bounded cursor. A list that ends inside an occurrence,
// has a varint longer than 64 bits, or steps outside the int32 range throws
// Error(Inconsistent) with the offset in the list; nothing is read past its end.
class PostingListReader {
public:
    explicit PostingListReader(std::span<const uint8_t> packed);
    // Reads the list through a window, so that a long list is read only as far as needed;
    // the source must outlive the reader.
    explicit PostingListReader(RandomAccessSource& packed);

    // The next occurrence, or false at the end of the list.
    bool next(Posting& posting);

private:
    uint64_t varint();
    [[noreturn]] void damaged(const char* what) const;

    ByteReader reader_;
    int64_t noteId_;
    int64_t position_ = 0;
};

// Every occurrence of a packed list, in order.
std::vector<Posting> readPostings(std::span<const uint8_t> packed);

}  // namespace qb::search
