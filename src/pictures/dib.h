#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pictures/argb_image.h"

namespace qb {

// Turns a device-independent bitmap as metafiles and RTF store it (a BITMAPINFO header,
// its colour table, then the pixels) into a BMP file that image readers take. Throws
// Error(Truncated) when the header is cut, Error(Unsupported) for an unknown header size.
std::vector<uint8_t> bmpFileOfDib(std::span<const uint8_t> dib);

// A 24-bit device-independent bitmap of `image` (alpha dropped), for tests and samples.
std::vector<uint8_t> writeDib(const ArgbImage& image);

}  // namespace qb
