#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <utility>

#include "book/packed_stream.h"
#include "core/shared_bytes.h"

namespace qb {

// Unpacks a note's packed content once for everyone who needs it at the same time: the
// page and the search workers of one book would otherwise each hold an unpacking of the
// same note. Nothing is kept once the last holder lets its result go. Thread-safe.
class SharedUnpacking {
public:
    using UnpackFn = std::function<UnpackedContent(std::span<const uint8_t> packed)>;

    // `unpack` does the work (UnpackContent unless a test watches it).
    explicit SharedUnpacking(UnpackFn unpack = UnpackContent);

    // `packed` unpacked as `unpack` does it. While an earlier result for the same bytes is
    // still held or still being made, the caller gets that one (waiting for it) instead of
    // a second unpacking. The result keeps `packed` alive.
    std::shared_ptr<const UnpackedContent> unpack(const SharedBytes& packed);

private:
    struct Slot;
    using Key = std::pair<const uint8_t*, size_t>;

    std::shared_ptr<Slot> slotFor(const SharedBytes& packed);

    UnpackFn unpack_;
    std::mutex mutex_;
    std::map<Key, std::weak_ptr<Slot>> slots_;
};

// The one every reader of this process shares.
SharedUnpacking& sharedUnpacking();

}  // namespace qb
