#pragma once

#include <cstdint>
#include <span>

#include "pictures/wmf_canvas.h"

namespace qb {

// Where a Windows metafile's picture lies and how large it is shown.
struct WmfLayout {
    // The logical rectangle shown: the placeable frame, else the window of the first
    // drawing, else the bounds of everything drawn. Drawing made without a window
    // is mapped from this rectangle.
    WmfRect frame;
    // The picture's size in pixels at 96 dpi: from the placeable frame and its units;
    // without them the frame's own units, larger pictures brought down to kMaxNaturalSide.
    int width = 0;
    int height = 0;
};

inline constexpr int kMaxNaturalSide = 1024;

// Plays the metafile once to lay it out. Throws what playWmf throws, and
// Error(Inconsistent) when the picture covers no area.
WmfLayout layOutWmf(std::span<const uint8_t> data);

}  // namespace qb
