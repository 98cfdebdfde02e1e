#pragma once

#include <cstdint>
#include <span>

#include "pictures/wmf_canvas.h"

namespace qb {

// What the header of a Windows metafile says, with or without the placeable header
// (key 0x9AC6CDD7) that gives the picture its frame and scale.
struct WmfHeader {
    bool placeable = false;
    WmfRect frame;         // placeable: the picture's frame in logical units
    int unitsPerInch = 0;  // placeable: logical units per inch
    int64_t recordsStart = 0;
    int objectCount = 0;
};

// True when `data` starts like a Windows metafile, placeable or not.
bool looksLikeWmf(std::span<const uint8_t> data);

// Reads the headers. Throws Error: NotAPicture when the bytes are no metafile, Truncated
// when they end inside the headers, Inconsistent for a placeable frame without units.
WmfHeader readWmfHeader(std::span<const uint8_t> data);

// Plays the records onto `canvas` until the end-of-file record, with objects and the
// device context's state resolved. Throws what readWmfHeader throws.
void playWmf(std::span<const uint8_t> data, WmfCanvas& canvas);

}  // namespace qb
