#include "book/content_store.h"

#include <cstring>

#include "core/byte_reader.h"
#include "core/error.h"
#include "core/open_file.h"

namespace qb {

namespace {

// Whole-book work reads the notes in file order: asking the disk for what follows each
// content while the content is worked on hides most of the wait for the next.
constexpr int64_t kReadAhead = int64_t{1} << 20;

}  // namespace

ContentStore::ContentStore(std::shared_ptr<RandomAccessSource> file, size_t cacheBytes)
    : file_(std::move(file)), cacheBytes_(cacheBytes) {}

SharedBytes ContentStore::read(int64_t offset, int64_t count) {
    if (count <= 0) return {};
    // Checked for cached contents too: a changed book says so whatever was read before.
    file_->checkUnchanged();
    if (std::optional<SharedBytes> cached = findCached(offset, count)) return *cached;
    SharedBytes bytes = readFromFile(offset, count);
    keep(offset, bytes);
    return bytes;
}

std::optional<SharedBytes> ContentStore::findCached(int64_t offset, int64_t count) {
    std::lock_guard lock(mutex_);
    const auto found = byOffset_.find(offset);
    if (found == byOffset_.end() || found->second->bytes.size() != static_cast<size_t>(count))
        return std::nullopt;
    recent_.splice(recent_.begin(), recent_, found->second);
    return found->second->bytes;
}

// The byte count in front of the content is read with it: a file rewritten with other
// contents, even within the same clock tick, rarely keeps every count where it was.
SharedBytes ContentStore::readFromFile(int64_t offset, int64_t count) {
    if (offset < 4 || count > file_->size() - offset)
        throw Error(ErrorCode::Truncated, offset,
                    "a note's content lies beyond the end of the book");
    const auto size = static_cast<size_t>(count);
    auto storage = std::make_shared_for_overwrite<uint8_t[]>(size + 4);
    file_->readAt(offset - 4, storage.get(), size + 4);
    // A change made while the bytes were read.
    file_->checkUnchanged();
    int32_t stored = 0;
    std::memcpy(&stored, storage.get(), 4);
    if (stored != count) throw Error(ErrorCode::Io, offset - 4, kBookChangedOnDisk);
    file_->prefetch(offset + count, kReadAhead);
    // The count stays in front, unseen: the bytes handed out start after it.
    const std::shared_ptr<const uint8_t[]> owner = std::move(storage);
    return SharedBytes(owner, size + 4).slice(4, count);
}

void ContentStore::keep(int64_t offset, const SharedBytes& bytes) {
    if (bytes.size() > cacheBytes_ / 2) return;
    std::lock_guard lock(mutex_);
    if (byOffset_.count(offset)) return;
    recent_.push_front({offset, bytes});
    byOffset_[offset] = recent_.begin();
    cached_ += bytes.size();
    while (cached_ > cacheBytes_) {
        cached_ -= recent_.back().bytes.size();
        byOffset_.erase(recent_.back().offset);
        recent_.pop_back();
    }
}

size_t ContentStore::cachedBytes() const {
    std::lock_guard lock(mutex_);
    return cached_;
}

}  // namespace qb
