#pragma once

#include <cstdint>
#include <span>

#include "core/result.h"

#include "pictures/argb_image.h"

namespace qb {

// Reads the merged (composite) image a Photoshop file carries after its layers: bitmap,
// grayscale, duotone, indexed, RGB, CMYK and multichannel modes at 1, 8 or 16 bits per
// channel, raw or PackBits-compressed. Layers themselves are skipped.
// Gives Error: NotAPicture without the signature, Unsupported for large-document files,
// Lab colour, 32-bit channels and zip compression, Truncated or LimitExceeded otherwise.
Result<ArgbImage> readPsdComposite(std::span<const uint8_t> data);

}  // namespace qb
