/*
 * Keeps a pointer and a length beside a type-erased owner, so a slice shares the buffer and copies
 * no bytes.
 */
#include "core/shared_bytes.h"

#include "core/error.h"

namespace qb {

SharedBytes::SharedBytes(std::vector<uint8_t> bytes) {
    if (bytes.empty()) return;
    auto owned = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    // The pointer outlives the move below, because the vector itself stays where it is on the
    // heap.
    data_ = owned->data();
    size_ = owned->size();
    owner_ = std::move(owned);
}

SharedBytes::SharedBytes(std::initializer_list<uint8_t> bytes)
    : SharedBytes(std::vector<uint8_t>(bytes)) {}

SharedBytes::SharedBytes(std::shared_ptr<const uint8_t[]> owner, size_t size)
    : data_(owner.get()), size_(owner ? size : 0) {
    owner_ = std::move(owner);
}

SharedBytes SharedBytes::slice(int64_t offset, int64_t count) const {
    // Subtracting avoids an overflowing sum: of 10 bytes, offset 8 leaves 2, so a count of 3
    // throws.
    if (offset < 0 || count < 0 || static_cast<uint64_t>(offset) > size_ ||
        static_cast<uint64_t>(count) > size_ - static_cast<uint64_t>(offset))
        throw Error(ErrorCode::Truncated, offset, "a slice lies beyond the end of its data");
    SharedBytes part;
    if (count == 0) return part;
    part.owner_ = owner_;
    part.data_ = data_ + offset;
    part.size_ = static_cast<size_t>(count);
    return part;
}

}  // namespace qb
