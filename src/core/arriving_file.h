#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <span>
#include <stop_token>
#include <string>
#include <thread>

#include "core/shared_bytes.h"

namespace qb {

// Bytes that arrive in order, from the first, while someone already reads them.
class ArrivingSource {
public:
    virtual ~ArrivingSource() = default;
    // How many bytes are announced; fewer may come.
    virtual int64_t expectedSize() const = 0;
    // Waits until the first `count` bytes are there or no more will come, and answers
    // the bytes there are then. They stay valid and unchanged while the source lives.
    virtual std::span<const uint8_t> waitFor(int64_t count) = 0;
};

// A whole file read into one buffer on a thread of its own, so that the caller can work
// on its first bytes while the rest still comes: copying a large file and making sense of
// it then share two cores, and each part is looked at while it is still in the cache.
// The file is read once; whatever happens to it on disk afterwards cannot reach the
// bytes. A file cut short meanwhile is read as far as it goes.
class ArrivingFile final : public ArrivingSource {
public:
    // Starts reading. Throws Error(Io) when the file cannot be opened or sized.
    explicit ArrivingFile(const std::string& path);
    // Stops reading; slices of `buffer()` stay valid.
    ~ArrivingFile() override;
    ArrivingFile(const ArrivingFile&) = delete;
    ArrivingFile& operator=(const ArrivingFile&) = delete;

    int64_t expectedSize() const override { return static_cast<int64_t>(buffer_.size()); }
    std::span<const uint8_t> waitFor(int64_t count) override;

    // The buffer of the size the file had when it was opened. Only bytes that
    // waitFor() has answered are final; slices of them share the buffer.
    const SharedBytes& buffer() const { return buffer_; }
    // Waits until reading ends and answers the bytes read: all of buffer() unless the
    // file shrank meanwhile. Throws Error(Io) when reading failed.
    SharedBytes whole();

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    void readAll(std::stop_token stop, uint8_t* into);

    std::string path_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    SharedBytes buffer_;
    std::mutex mutex_;
    std::condition_variable arrivedMore_;
    size_t arrived_ = 0;
    bool ended_ = false;
    bool failed_ = false;
    // Last, so that they stop before anything they use goes.
    std::jthread populator_;
    std::jthread reader_;
};

}  // namespace qb
