#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "core/limits.h"
#include "core/shared_bytes.h"

namespace qb {

class RandomAccessSource;

// The note contents of a book left in its file: each is read when a note needs it, and the
// ones read last stay in a cache of at most `cacheBytes`. Thread-safe.
class ContentStore {
public:
    // `file` holds the book; it must stay the version the book was loaded from.
    explicit ContentStore(std::shared_ptr<RandomAccessSource> file,
                          size_t cacheBytes = limits::kContentCacheBytes);

    // The `count` bytes at `offset` of the file, a content that follows its int32 byte
    // count. The file is checked first; a file that changed since it was opened, or whose
    // byte count before the content no longer says `count`, throws Error(Io,
    // kBookChangedOnDisk) and nothing of it is handed out; a file that cannot be read any
    // more throws Error(Io). The bytes stay valid for as long as a holder keeps them.
    SharedBytes read(int64_t offset, int64_t count);

    // Bytes of content the cache holds now.
    size_t cachedBytes() const;

private:
    struct Entry {
        int64_t offset;
        SharedBytes bytes;
    };
    std::optional<SharedBytes> findCached(int64_t offset, int64_t count);
    SharedBytes readFromFile(int64_t offset, int64_t count);
    void keep(int64_t offset, const SharedBytes& bytes);

    std::shared_ptr<RandomAccessSource> file_;
    const size_t cacheBytes_;
    mutable std::mutex mutex_;
    std::list<Entry> recent_;  // most recently used first
    std::unordered_map<int64_t, std::list<Entry>::iterator> byOffset_;
    size_t cached_ = 0;
};

}  // namespace qb
