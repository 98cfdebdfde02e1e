/*
 * Copies each value's bytes as they lie in memory, either onto the end of the buffer or over four
 * bytes already written.
 */
#include "core/byte_writer.h"

#include <cstring>
#include <stdexcept>

namespace qb {

void ByteWriter::raw(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    buffer_.insert(buffer_.end(), p, p + n);
}

void ByteWriter::patchI32(size_t at, int32_t v) {
    if (at + sizeof v > buffer_.size()) throw std::out_of_range("patchI32 beyond the written data");
    std::memcpy(buffer_.data() + at, &v, sizeof v);
}

}  // namespace qb
