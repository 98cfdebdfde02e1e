#pragma once

#include <cstdint>
#include <vector>

#include "pictures/argb_image.h"

namespace qb {

// One raster layer of a Paint Shop Pro file written for tests, seeds and the sample book.
struct PspLayer {
    int left = 0;
    int top = 0;
    ArgbImage image;  // alpha goes to a transparency mask when any pixel is not opaque
    uint8_t opacity = 255;
    bool visible = true;
};

struct PspDocument {
    int width = 0;
    int height = 0;
    uint16_t compression = 0;  // 0 raw, 1 run-length, 2 LZ77
    // Empty: 24-bit colour. Otherwise an 8-bit paletted file; every layer pixel's colour
    // must be in the palette.
    std::vector<uint32_t> palette;
    std::vector<PspLayer> layers;
};

// Writes `document` as a Paint Shop Pro file of major version 5.
std::vector<uint8_t> writePsp(const PspDocument& document);

}  // namespace qb
