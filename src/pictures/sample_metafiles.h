#pragma once

#include <cstdint>
#include <vector>

namespace qb {

// Small metafiles for tests, fuzz seeds and samples. Each is a picture 96 × 48 pixels
// at 96 dpi: white, with a red square on its left half and a blue circle on its right.
// Colours: white 0xFFFFFF, red 0x0000FF, blue 0xFF0000 as Windows colour values.

// A Windows metafile in 1440 units per inch, behind a placeable header when `placeable`;
// without it the window (1440 × 720 units) is its only size.
std::vector<uint8_t> sampleWmf(bool placeable);

// An enhanced metafile drawn in pixels, its frame 2540 × 1270 hundredths of a millimetre.
std::vector<uint8_t> sampleEmf();

}  // namespace qb
