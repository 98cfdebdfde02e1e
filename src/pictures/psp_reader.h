#pragma once

#include <cstdint>
#include <span>

#include "core/result.h"

#include "pictures/argb_image.h"

namespace qb {

// Reads a Paint Shop Pro image (major version 4 and later) and composites its visible
// raster layers, bottom to top, with their opacity and transparency masks, blending
// every layer normally. Channels may be stored raw, run-length or LZ77 (zlib)
// compressed at 1, 4, 8 or 24 bits per pixel. Vector and adjustment layers are skipped.
// Gives Error: NotAPicture without the signature, Unsupported for older versions, JPEG
// compression or a file without raster layers, Truncated, Inconsistent or
// LimitExceeded otherwise.
Result<ArgbImage> readPspComposite(std::span<const uint8_t> data);

}  // namespace qb
