#pragma once

#include <cstdint>

#include "core/byte_reader.h"
#include "core/byte_writer.h"

// Big-endian fields for the formats that use them (Photoshop, EPS previews are
// little-endian). They read through the same bounded cursor as everything else.
namespace qb::big_endian {

inline uint16_t u16(ByteReader& r, const char* what) {
    uint16_t v = r.u16(what);
    return static_cast<uint16_t>((v >> 8) | (v << 8));
}

inline uint32_t u32(ByteReader& r, const char* what) {
    uint32_t v = r.u32(what);
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

inline void putU16(ByteWriter& w, uint16_t v) {
    w.u8(static_cast<uint8_t>(v >> 8));
    w.u8(static_cast<uint8_t>(v));
}

inline void putU32(ByteWriter& w, uint32_t v) {
    putU16(w, static_cast<uint16_t>(v >> 16));
    putU16(w, static_cast<uint16_t>(v));
}

}  // namespace qb::big_endian
