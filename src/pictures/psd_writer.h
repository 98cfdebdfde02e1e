#pragma once

#include <cstdint>
#include <vector>

#include "pictures/argb_image.h"

namespace qb {

// What a Photoshop file written for tests, seeds and the sample book looks like.
struct PsdLayout {
    int width = 0;
    int height = 0;
    uint16_t mode = 3;  // 0 bitmap, 1 grayscale, 2 indexed, 3 RGB, 4 CMYK, 8 duotone
    uint16_t depth = 8;
    bool packBits = false;
    std::vector<uint8_t> palette;  // 768 bytes (all reds, greens, blues) for indexed mode
};

// Writes a Photoshop file whose merged image holds `channels`, each already in its stored
// form (rows of (width × depth + 7) / 8 bytes, top to bottom); no layers.
std::vector<uint8_t> writePsd(const PsdLayout& layout,
                              const std::vector<std::vector<uint8_t>>& channels);

// An RGB file with an alpha channel carrying `image`.
std::vector<uint8_t> writePsdFromArgb(const ArgbImage& image, bool packBits);

}  // namespace qb
