#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "core/shared_bytes.h"

namespace qb {

// Where a ByteReader takes bytes from when they are not all in memory.
class RandomAccessSource {
public:
    virtual ~RandomAccessSource() = default;
    virtual int64_t size() const = 0;
    // Reads exactly n bytes at pos; the caller guarantees pos + n <= size().
    virtual void readAt(int64_t pos, uint8_t* dst, size_t n) = 0;
    // Throws Error(Io) when the source no longer holds the bytes it held when it was
    // opened; bytes in memory never change.
    virtual void checkUnchanged() const {}
    // A hint that the n bytes at pos will be read soon.
    virtual void prefetch(int64_t /*pos*/, int64_t /*n*/) {}
};

// A file opened read-only; the whole file is the source.
class FileSource final : public RandomAccessSource {
public:
    // Throws Error(Io) when the file cannot be opened.
    explicit FileSource(const std::string& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    int64_t size() const override { return size_; }
    void readAt(int64_t pos, uint8_t* dst, size_t n) override;

private:
    std::FILE* file_ = nullptr;
    int64_t size_ = 0;
    std::string path_;
};

// Bytes in memory read as a file is: for readers written against sources, in tests and
// fuzzing.
class MemorySource final : public RandomAccessSource {
public:
    explicit MemorySource(SharedBytes bytes) : bytes_(std::move(bytes)) {}
    int64_t size() const override { return static_cast<int64_t>(bytes_.size()); }
    void readAt(int64_t pos, uint8_t* dst, size_t n) override {
        std::memcpy(dst, bytes_.data() + pos, n);
    }

private:
    SharedBytes bytes_;
};

// The one bounded cursor through which every core reads file bytes. All multi-byte
// values are little-endian. A read that runs past the end throws Error(Truncated)
// naming `what` was cut and where; the *OrZero reads instead fill what is missing with
// zeros, for the few elements the format reads without checking.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> data);
    // Reads through a window of `windowSize` buffered bytes; `source` must outlive the
    // reader. A small window reads little more than what is asked for where the reader
    // skips large parts of the source.
    explicit ByteReader(RandomAccessSource& source, size_t windowSize = 64 * 1024);

    int64_t position() const { return windowStart_ + static_cast<int64_t>(cursor_); }
    int64_t size() const { return size_; }
    int64_t remaining() const { return size_ - position(); }
    bool atEnd() const { return position() >= size_; }

    // Ends the data at `end` when that lies before its end (never before the position):
    // reads past it then fail as if the data stopped there.
    void limitTo(int64_t end);

    // Moves to an absolute position; past the end throws Error(Truncated).
    void seek(int64_t pos, const char* what);
    void skip(int64_t n, const char* what);

    // Inline: a book's records are read field by field, hundreds of thousands of times.
    uint8_t u8(const char* what) { return fixed<uint8_t>(what); }
    bool boolean(const char* what) { return u8(what) != 0; }
    int16_t i16(const char* what) { return fixed<int16_t>(what); }
    uint16_t u16(const char* what) { return fixed<uint16_t>(what); }
    int32_t i32(const char* what) { return fixed<int32_t>(what); }
    uint32_t u32(const char* what) { return fixed<uint32_t>(what); }
    int64_t i64(const char* what) { return fixed<int64_t>(what); }
    double f64(const char* what) { return fixed<double>(what); }

    void read(void* dst, size_t n, const char* what);
    std::vector<uint8_t> bytes(int64_t n, const char* what);
    // The next n bytes without copying where they are in memory; valid until the
    // next call on this reader.
    std::span<const uint8_t> view(int64_t n, const char* what);
    std::string string(int64_t n, const char* what);

    uint8_t u8OrZero();
    int32_t i32OrZero();
    double f64OrZero();
    // Copies what is there of the next n bytes and zeros the rest; moves past what it read.
    void readOrZero(void* dst, size_t n);

    // Throws Error(Truncated) unless n more bytes are there; use before allocating for n.
    void require(int64_t n, const char* what) const {
        if (n < 0 || n > remaining()) [[unlikely]]
            throwCutShort(what);
    }

private:
    template <typename T>
    T fixed(const char* what) {
        T value;
        if (window_.size() - cursor_ >= sizeof(T)) [[likely]] {
            std::memcpy(&value, window_.data() + cursor_, sizeof(T));
            cursor_ += sizeof(T);
        } else {
            read(&value, sizeof(T), what);
        }
        return value;
    }
    [[noreturn]] void throwCutShort(const char* what) const;
    void fill(int64_t pos);

    RandomAccessSource* source_ = nullptr;
    std::vector<uint8_t> buffer_;
    std::vector<uint8_t> scratch_;
    std::span<const uint8_t> window_;
    size_t windowSize_ = 0;
    int64_t windowStart_ = 0;
    size_t cursor_ = 0;
    int64_t size_ = 0;
};

}  // namespace qb
