#include "core/arriving_file.h"

#include <algorithm>

#include "core/error.h"
#include "core/large_block_allocator.h"

namespace qb {

namespace {

// Small enough that the reader of the bytes finds them still in the cache, large
// enough that waking it costs nothing next to copying them.
constexpr size_t kArrivalChunk = size_t{2} << 20;

// Faulting a large buffer in 4 KB pages costs more than reading the file into it; in
// huge pages it costs next to nothing. Small files are not worth a block of their own.
std::shared_ptr<uint8_t[]> allocateForFile(size_t size) {
    if (size < kLargeBlockMinimum) return std::make_shared_for_overwrite<uint8_t[]>(size);
    return std::shared_ptr<uint8_t[]>(static_cast<uint8_t*>(allocateLargeBlock(size)),
                                      [size](uint8_t* p) { freeLargeBlock(p, size); });
}

// The kernel clears every page it backs, which costs nearly as much as copying the file
// into it: a thread of its own pays that ahead of the reading, on the other core.
void populateAhead(std::stop_token stop, uint8_t* block, size_t size) {
    for (size_t at = 0; at < size && !stop.stop_requested(); at += kArrivalChunk)
        populateLargeBlock(block + at, std::min(kArrivalChunk, size - at));
}

int64_t sizeOf(std::FILE* file, const std::string& path) {
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) != 0 || (size = std::ftell(file)) < 0 ||
        std::fseek(file, 0, SEEK_SET) != 0)
        throw Error(ErrorCode::Io, -1, "cannot tell the size of " + path);
    return size;
}

}  // namespace

ArrivingFile::ArrivingFile(const std::string& path)
    : path_(path), file_(std::fopen(path.c_str(), "rb")) {
    if (!file_) throw Error(ErrorCode::Io, -1, "cannot open " + path);
    const auto size = static_cast<size_t>(sizeOf(file_.get(), path));
    if (size == 0) {
        ended_ = true;
        return;
    }
    // Not zero-filled first: every byte handed out has been overwritten by the read.
    std::shared_ptr<uint8_t[]> storage = allocateForFile(size);
    uint8_t* into = storage.get();
    buffer_ = SharedBytes(std::move(storage), size);
    if (size >= kLargeBlockMinimum)
        populator_ =
            std::jthread([into, size](std::stop_token stop) { populateAhead(stop, into, size); });
    reader_ = std::jthread([this, into](std::stop_token stop) { readAll(stop, into); });
}

ArrivingFile::~ArrivingFile() = default;

void ArrivingFile::readAll(std::stop_token stop, uint8_t* into) {
    const size_t size = buffer_.size();
    size_t done = 0;
    bool failed = false;
    while (done < size && !stop.stop_requested()) {
        const size_t n =
            std::fread(into + done, 1, std::min(kArrivalChunk, size - done), file_.get());
        done += n;
        if (n == 0) {
            failed = std::ferror(file_.get()) != 0;
            break;
        }
        std::lock_guard lock(mutex_);
        arrived_ = done;
        arrivedMore_.notify_all();
    }
    std::lock_guard lock(mutex_);
    ended_ = true;
    failed_ = failed;
    arrivedMore_.notify_all();
}

std::span<const uint8_t> ArrivingFile::waitFor(int64_t count) {
    const auto wanted = static_cast<size_t>(std::max<int64_t>(count, 0));
    std::unique_lock lock(mutex_);
    arrivedMore_.wait(lock, [&] { return ended_ || arrived_ >= wanted; });
    return {buffer_.data(), arrived_};
}

SharedBytes ArrivingFile::whole() {
    std::unique_lock lock(mutex_);
    arrivedMore_.wait(lock, [&] { return ended_; });
    if (failed_) throw Error(ErrorCode::Io, -1, "cannot read " + path_);
    return buffer_.slice(0, static_cast<int64_t>(arrived_));
}

}  // namespace qb
