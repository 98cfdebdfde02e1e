#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qb {

// Appends little-endian values to a growing byte buffer; the writers of every format
// (books, component streams, rich text) build on it.
class ByteWriter {
public:
    void u8(uint8_t v) { buffer_.push_back(v); }
    void boolean(bool v) { u8(v ? 1 : 0); }
    void i16(int16_t v) { raw(&v, sizeof v); }
    void u16(uint16_t v) { raw(&v, sizeof v); }
    void i32(int32_t v) { raw(&v, sizeof v); }
    void u32(uint32_t v) { raw(&v, sizeof v); }
    void i64(int64_t v) { raw(&v, sizeof v); }
    void f64(double v) { raw(&v, sizeof v); }
    void bytes(std::span<const uint8_t> data) { raw(data.data(), data.size()); }
    void string(std::string_view text) { raw(text.data(), text.size()); }
    void zeros(size_t n) { buffer_.insert(buffer_.end(), n, 0); }
    void raw(const void* data, size_t n);

    // Overwrites an int32 written earlier, for sizes known only later.
    void patchI32(size_t at, int32_t v);

    size_t size() const { return buffer_.size(); }
    const std::vector<uint8_t>& data() const { return buffer_; }
    std::vector<uint8_t> take() { return std::move(buffer_); }

private:
    std::vector<uint8_t> buffer_;
};

}  // namespace qb
