#pragma once

#include "pictures/argb_image.h"

// A small picture with opaque, translucent and transparent pixels and runs, for seeds.
inline qb::ArgbImage seedImage(int width, int height) {
    qb::ArgbImage image = qb::makeArgbImage(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at(x, y) = x < width / 2 ? 0xFF204080 : qb::argb(x * 255 / width, x, y, 7);
    return image;
}
