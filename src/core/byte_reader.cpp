/*
 * Moves one bounded cursor over memory or a random-access source. The position is windowStart_ +
 * cursor_, and window_ shows the bytes around it: all data for a memory reader, a buffered stretch
 * for a source, refilled by fill() when read() runs out of it. read() checks the whole length
 * against size_ before it copies, so a request that is too long leaves the position unchanged, and
 * a memory reader never gets as far as source_, which it does not have.
 */
#include "core/byte_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/error.h"

static_assert(std::endian::native == std::endian::little,
              "the readers assume a little-endian host");

namespace qb {

namespace {
// Reads at least this large skip the window and land in their destination at once.
constexpr size_t kDirectReadSize = 16 * 1024;
}  // namespace

FileSource::FileSource(const std::string& path) : path_(path) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) throw Error(ErrorCode::Io, -1, "cannot open " + path);
    if (std::fseek(file_, 0, SEEK_END) != 0 || (size_ = std::ftell(file_)) < 0) {
        // A constructor that throws gets no destructor call, so the file is closed here.
        std::fclose(file_);
        throw Error(ErrorCode::Io, -1, "cannot tell the size of " + path);
    }
}

FileSource::~FileSource() {
    std::fclose(file_);
}

void FileSource::readAt(int64_t pos, uint8_t* dst, size_t n) {
    if (std::fseek(file_, pos, SEEK_SET) != 0 || std::fread(dst, 1, n, file_) != n)
        throw Error(ErrorCode::Io, pos, "cannot read " + path_);
}

ByteReader::ByteReader(std::span<const uint8_t> data)
    : window_(data), size_(static_cast<int64_t>(data.size())) {}

ByteReader::ByteReader(RandomAccessSource& source, size_t windowSize)
    : source_(&source), windowSize_(std::max<size_t>(windowSize, 16)), size_(source.size()) {}

void ByteReader::throwCutShort(const char* what) const {
    throw Error(ErrorCode::Truncated, position(), std::string(what) + " is cut short");
}

void ByteReader::limitTo(int64_t end) {
    // With 100 bytes and the position at 40, an end of 30 becomes 40 and one of 200 stays 100.
    size_ = std::clamp(end, position(), size_);
    // The window has to shrink too, because fixed() looks only at the window, not at size_.
    const auto inWindow = static_cast<size_t>(size_ - windowStart_);
    if (window_.size() > inWindow) window_ = window_.first(inWindow);
}

void ByteReader::seek(int64_t pos, const char* what) {
    if (pos < 0 || pos > size_)
        throw Error(ErrorCode::Truncated, pos, std::string(what) + " lies beyond the end");
    // The end of the window counts as inside, so a memory reader can stand at its end without
    // losing its window.
    if (pos >= windowStart_ && pos <= windowStart_ + static_cast<int64_t>(window_.size())) {
        cursor_ = static_cast<size_t>(pos - windowStart_);
    } else {
        window_ = {};
        windowStart_ = pos;
        cursor_ = 0;
    }
}

void ByteReader::skip(int64_t n, const char* what) {
    // Checked first, so that the sum can neither go back nor overflow.
    require(n, what);
    seek(position() + n, what);
}

// Only a file-backed reader refills; a memory reader's window is all of its data.
void ByteReader::fill(int64_t pos) {
    size_t n = static_cast<size_t>(std::min(static_cast<int64_t>(windowSize_), size_ - pos));
    buffer_.resize(windowSize_);
    source_->readAt(pos, buffer_.data(), n);
    window_ = std::span<const uint8_t>(buffer_.data(), n);
    windowStart_ = pos;
    cursor_ = 0;
}

void ByteReader::read(void* dst, size_t n, const char* what) {
    require(static_cast<int64_t>(n), what);
    auto* out = static_cast<uint8_t*>(dst);
    while (n > 0) {
        size_t inWindow = window_.size() - cursor_;
        if (inWindow == 0) {
            int64_t pos = position();
            // The window is used up here. With 64 KB of window a rest of 16384 bytes or more goes
            // straight to its destination; with 256 bytes, a rest of 256 does.
            if (n >= std::min(kDirectReadSize, windowSize_)) {
                source_->readAt(pos, out, n);
                seek(pos + static_cast<int64_t>(n), what);
                return;
            }
            fill(pos);
            continue;
        }
        size_t take = std::min(n, inWindow);
        std::memcpy(out, window_.data() + cursor_, take);
        cursor_ += take;
        out += take;
        n -= take;
    }
}

std::vector<uint8_t> ByteReader::bytes(int64_t n, const char* what) {
    require(n, what);
    std::vector<uint8_t> out(static_cast<size_t>(n));
    read(out.data(), out.size(), what);
    return out;
}

std::span<const uint8_t> ByteReader::view(int64_t n, const char* what) {
    require(n, what);
    auto count = static_cast<size_t>(n);
    if (window_.size() - cursor_ >= count) {
        auto in = window_.subspan(cursor_, count);
        cursor_ += count;
        return in;
    }
    // Put together apart from buffer_, which read() may refill on the way. A later call may
    // overwrite it.
    scratch_.resize(count);
    read(scratch_.data(), count, what);
    return scratch_;
}

std::string ByteReader::string(int64_t n, const char* what) {
    require(n, what);
    std::string out(static_cast<size_t>(n), '\0');
    read(out.data(), out.size(), what);
    return out;
}

void ByteReader::readOrZero(void* dst, size_t n) {
    // With 3 bytes 01 02 03 left, i32OrZero() yields 0x00030201 and the reader stands at the end.
    size_t have = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), remaining()));
    read(dst, have, "data");
    std::memset(static_cast<uint8_t*>(dst) + have, 0, n - have);
}

uint8_t ByteReader::u8OrZero() {
    uint8_t v;
    readOrZero(&v, sizeof v);
    return v;
}

int32_t ByteReader::i32OrZero() {
    int32_t v;
    readOrZero(&v, sizeof v);
    return v;
}

double ByteReader::f64OrZero() {
    double v;
    readOrZero(&v, sizeof v);
    return v;
}

}  // namespace qb
