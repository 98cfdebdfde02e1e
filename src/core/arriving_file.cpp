#include "core/arriving_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/error.h"
#include "core/large_block_allocator.h"

namespace qb {

namespace {

// Small enough that the reader of the bytes finds them still in the cache, large enough
// that waking it costs nothing next to copying them.
constexpr size_t kPieceSize = size_t{2} << 20;
// Filling fresh memory costs the kernel nearly as much as copying the file into it, so
// the pieces are read on every core: by a thread per core but one, and by the caller
// whenever it has nothing to work on. More threads than cores only wait for each other.
size_t readerCount() {
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 4) - 1;
}

// Faulting a large buffer in 4 KB pages costs more than reading the file into it; in
// huge pages it costs next to nothing. Small files are not worth a block of their own.
std::shared_ptr<uint8_t[]> allocateForFile(size_t size) {
    if (size < kLargeBlockMinimum) return std::make_shared_for_overwrite<uint8_t[]>(size);
    return std::shared_ptr<uint8_t[]>(static_cast<uint8_t*>(allocateLargeBlock(size)),
                                      [size](uint8_t* p) { freeLargeBlock(p, size); });
}

size_t pieceBytes(size_t piece, size_t size) {
    return std::min(kPieceSize, size - piece * kPieceSize);
}

}  // namespace

ArrivingFile::Descriptor::~Descriptor() {
    if (fd >= 0) close(fd);
}

ArrivingFile::ArrivingFile(const std::string& path) : path_(path) {
    file_.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file_.fd < 0) throw Error(ErrorCode::Io, -1, "cannot open " + path);
    const off_t size = lseek(file_.fd, 0, SEEK_END);
    if (size < 0) throw Error(ErrorCode::Io, -1, "cannot tell the size of " + path);
    if (size == 0) {
        ended_ = true;
        return;
    }
    // Not zero-filled first: every byte handed out has been overwritten by the read.
    std::shared_ptr<uint8_t[]> storage = allocateForFile(static_cast<size_t>(size));
    into_ = storage.get();
    buffer_ = SharedBytes(std::move(storage), static_cast<size_t>(size));
    pieces_.resize((buffer_.size() + kPieceSize - 1) / kPieceSize);
    for (size_t i = 0; i < std::min(readerCount(), pieces_.size()); ++i)
        readers_.emplace_back([this](std::stop_token stop) { readPieces(stop); });
}

ArrivingFile::~ArrivingFile() = default;

void ArrivingFile::readPieces(std::stop_token stop) {
    while (!stop.stop_requested() && readNextPiece()) {
    }
}

bool ArrivingFile::readNextPiece() {
    const size_t piece = nextPiece_++;
    if (piece >= pieces_.size()) return false;
    const size_t start = piece * kPieceSize;
    const size_t wanted = pieceBytes(piece, buffer_.size());
    Piece read{.done = true};
    while (read.bytes < wanted) {
        const ssize_t n = pread(file_.fd, into_ + start + read.bytes, wanted - read.bytes,
                                static_cast<off_t>(start + read.bytes));
        if (n > 0) {
            read.bytes += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Nothing more: the file ends here now, or cannot be read.
        read.failed = n < 0;
        break;
    }
    return pieceRead(piece, read);
}

// Pieces come in any order; the bytes that have arrived are those of the unbroken run of
// whole pieces from the first, and a piece cut short or failed ends the file there.
bool ArrivingFile::pieceRead(size_t piece, Piece read) {
    std::lock_guard lock(mutex_);
    pieces_[piece] = read;
    while (!ended_ && firstPending_ < pieces_.size() && pieces_[firstPending_].done) {
        const Piece& next = pieces_[firstPending_];
        arrived_ += next.bytes;
        failed_ = next.failed;
        ended_ = next.failed || next.bytes < pieceBytes(firstPending_, buffer_.size());
        ++firstPending_;
    }
    ended_ = ended_ || firstPending_ == pieces_.size();
    arrivedMore_.notify_all();
    return !ended_;
}

bool ArrivingFile::hasArrived(size_t count) {
    std::lock_guard lock(mutex_);
    return ended_ || arrived_ >= count;
}

std::span<const uint8_t> ArrivingFile::waitFor(int64_t count) {
    const auto wanted = static_cast<size_t>(std::max<int64_t>(count, 0));
    // Rather than sleep until the readers are scheduled again on a busy machine, the
    // caller reads the pieces nobody has taken yet.
    while (!hasArrived(wanted) && readNextPiece()) {
    }
    std::unique_lock lock(mutex_);
    arrivedMore_.wait(lock, [&] { return ended_ || arrived_ >= wanted; });
    return {buffer_.data(), arrived_};
}

SharedBytes ArrivingFile::whole() {
    const size_t read = waitFor(expectedSize()).size();
    // Every byte there, or reading ended short of them: either way it is over.
    std::lock_guard lock(mutex_);
    if (failed_) throw Error(ErrorCode::Io, -1, "cannot read " + path_);
    return buffer_.slice(0, static_cast<int64_t>(read));
}

}  // namespace qb
