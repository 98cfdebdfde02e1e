#pragma once

#include <cstdint>
#include <span>

#include "core/result.h"

#include "pictures/argb_image.h"

namespace qb {

// Reads a PCX picture: monochrome, 4- and 16-colour planar or packed, 256 colours with
// the palette at the end of the file (grey levels without it), and 24- or 32-bit
// colour in three or four planes; run-length encoded or raw.
// Gives Error: NotAPicture without the PCX marker, Unsupported for other layouts,
// Truncated, Inconsistent or LimitExceeded otherwise.
Result<ArgbImage> readPcx(std::span<const uint8_t> data);

}  // namespace qb
