#pragma once

#include <cstdint>

// Constants of SGI images that the reader and the writer share.
namespace qb::sgi {

inline constexpr uint16_t kMagic = 474;
inline constexpr int kHeaderSize = 512;

}  // namespace qb::sgi
