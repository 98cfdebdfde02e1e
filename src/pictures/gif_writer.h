#pragma once

#include <cstdint>
#include <vector>

#include "pictures/argb_image.h"

namespace qb {

// Writes `image` as a single-frame GIF for the sample book and tests, with the 216
// colours of the 6 × 6 × 6 cube (each channel rounded to a multiple of 51); alpha is
// dropped. The codes stay 9 bits wide, so the file is larger than a real encoder's.
std::vector<uint8_t> writeGif(const ArgbImage& image);

}  // namespace qb
