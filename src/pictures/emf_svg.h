#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace qb {

// An enhanced metafile converted to SVG, with the size its frame gives it.
struct EmfSvg {
    int width = 0;  // pixels at 96 dpi
    int height = 0;
    std::string svg;
};

// True when `data` starts with an enhanced metafile's header record.
bool looksLikeEmf(std::span<const uint8_t> data);

// Converts the enhanced metafile in `data` with libemf2svg. Its records are checked
// first: each must lie within the data, and the converter sees only whole records up to
// the end-of-file record (one is added when the file was cut). Throws Error: NotAPicture
// without the header, Truncated when the header is cut, Inconsistent for a record whose
// size is impossible, Unsupported when the converter refuses the picture.
EmfSvg convertEmfToSvg(std::span<const uint8_t> data);

}  // namespace qb
