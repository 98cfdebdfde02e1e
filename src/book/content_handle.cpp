/*
 * Gives a note's content one form whether it lies in memory or in the book's file; store_ decides
 * which of them load() uses.
 */
#include "book/content_handle.h"

#include "book/content_store.h"

namespace qb {

// size_ comes from bytes_, which is declared before it, because the parameter is already moved
// from.
ContentHandle::ContentHandle(SharedBytes bytes) : bytes_(std::move(bytes)), size_(bytes_.size()) {}

ContentHandle::ContentHandle(std::vector<uint8_t> bytes)
    : ContentHandle(SharedBytes(std::move(bytes))) {}

ContentHandle::ContentHandle(std::initializer_list<uint8_t> bytes)
    : ContentHandle(SharedBytes(bytes)) {}

ContentHandle::ContentHandle(std::shared_ptr<ContentStore> store, int64_t offset, size_t size)
    : store_(std::move(store)), offset_(offset), size_(size) {}

SharedBytes ContentHandle::load() const {
    if (!store_) return bytes_;
    return store_->read(offset_, static_cast<int64_t>(size_));
}

}  // namespace qb
