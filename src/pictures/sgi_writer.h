#pragma once

#include <cstdint>
#include <vector>

#include "pictures/argb_image.h"

namespace qb {

// Writes `image` as an 8-bit RGBA SGI file for tests and seeds, verbatim or with
// literal runs.
std::vector<uint8_t> writeSgi(const ArgbImage& image, bool runLength);

}  // namespace qb
