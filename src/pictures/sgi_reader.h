#pragma once

#include <cstdint>
#include <span>

#include "core/result.h"

#include "pictures/argb_image.h"

namespace qb {

// Reads an SGI image: grey, grey with alpha, RGB or RGBA, 8 or 16 bits a channel (the
// high byte is kept), verbatim or run-length encoded.
// Gives Error: NotAPicture without the magic number, Unsupported for colour-mapped files
// and more than four channels, Truncated, Inconsistent or LimitExceeded otherwise.
Result<ArgbImage> readSgi(std::span<const uint8_t> data);

}  // namespace qb
