#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qb {

// A decoded picture: width × height pixels, row by row, each 0xAARRGGBB with straight
// (not premultiplied) alpha, the layout of a 32-bit bitmap.
struct ArgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Throws Error(LimitExceeded) naming `what` unless width × height lies within the
// picture limits, and Error(Inconsistent) when a side is not positive. Call before
// allocating for a size read from a file.
void checkPictureSize(int64_t width, int64_t height, int64_t offset, const char* what);

// A fully transparent picture of the given size, after checkPictureSize.
ArgbImage makeArgbImage(int width, int height);

inline uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace qb
