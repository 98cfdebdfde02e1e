#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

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

// A whole file read into one buffer by threads of its own, so that the caller can work on
// its first bytes while the rest still comes. The file is read once; whatever happens to
// it on disk afterwards cannot reach the bytes. A file cut short meanwhile is read as far
// as it goes.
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
    struct Piece {
        bool done = false;
        bool failed = false;
        size_t bytes = 0;
    };
    struct Descriptor {
        int fd = -1;
        ~Descriptor();
    };
    void readPieces(std::stop_token stop);
    // Reads the next piece nobody has taken; false when none is left or the file ended.
    bool readNextPiece();
    bool pieceRead(size_t piece, Piece read);
    bool hasArrived(size_t count);

    std::string path_;
    Descriptor file_;
    SharedBytes buffer_;
    uint8_t* into_ = nullptr;  // buffer_, written by whoever takes a piece
    std::mutex mutex_;
    std::condition_variable arrivedMore_;
    std::atomic<size_t> nextPiece_ = 0;
    std::vector<Piece> pieces_;
    size_t firstPending_ = 0;  // the first piece whose bytes have not arrived
    size_t arrived_ = 0;
    bool ended_ = false;
    bool failed_ = false;
    std::vector<std::jthread> readers_;  // last, so that they stop before anything they use goes
};

}  // namespace qb
