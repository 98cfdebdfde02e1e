#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/result.h"

namespace qb::drawing {

// The picture of a doodle control as its "Bitmap.Data" payload stores it: width and
// height (signed 32-bit), then rows top to bottom of 32-bit ARGB pixels.
struct DoodlePicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
};

// The picture, or the error when the payload is shorter than its dimensions say
// (Truncated), its sizes are negative (Inconsistent) or beyond limits::kMaxDoodlePixels
// (LimitExceeded).
Result<DoodlePicture> readDoodlePicture(std::span<const uint8_t> payload);
std::vector<uint8_t> writeDoodlePicture(const DoodlePicture& picture);

// Where the doodle's picture lies in its control, in screen pixels.
struct DoodlePlacement {
    int x = 0;
    int y = 0;
};

// The offsets that centre the picture point (x, y) in the control.
DoodlePlacement centreOn(double x, double y, double scale, int controlWidth, int controlHeight);

// Places the picture (size at Scale) against the scroll offset: centred on an axis where
// the picture and its margins fit, else at margin - scroll; without centring always at
// margin - scroll.
DoodlePlacement placePicture(int scaledWidth, int scaledHeight, int margin, bool centring,
                             DoodlePlacement scroll, int controlWidth, int controlHeight);

}  // namespace qb::drawing
