#pragma once

#include <cstdint>
#include <vector>

#include "pictures/argb_image.h"

namespace qb {

// How a PCX file for tests, seeds and the sample book stores its pixels.
enum class PcxLayout {
    Rgb24,       // three 8-bit planes
    Indexed256,  // one 8-bit plane with the palette at the end; colours must be in `palette`
    Ega16,       // four 1-bit planes with the header palette; colours must be in `palette`
};

// Writes `image` run-length encoded; `palette` lists the colours of the indexed layouts.
std::vector<uint8_t> writePcx(const ArgbImage& image, PcxLayout layout,
                              const std::vector<uint32_t>& palette = {});

}  // namespace qb
