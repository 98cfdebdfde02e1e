/*
 * Converts a doodle's picture between its byte payload and memory, and works out where the picture
 * lies on screen. Reader and writer share one layout, so a change to one needs the same change in
 * the other.
 */
#include "drawing/doodle_picture.h"

#include <cmath>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "core/limits.h"

namespace qb::drawing {

Result<DoodlePicture> readDoodlePicture(std::span<const uint8_t> payload) {
    return catchError([&] {
        ByteReader in(payload);
        DoodlePicture picture;
        picture.width = in.i32("the doodle width");
        picture.height = in.i32("the doodle height");
        if (picture.width < 0 || picture.height < 0)
            throw Error(ErrorCode::Inconsistent, 0, "the doodle's size is negative");
        // Widening before the multiplication keeps the product exact: 65536 x 65536 does not fit
        // in 32 bits.
        int64_t count = int64_t{picture.width} * picture.height;
        if (count > limits::kMaxDoodlePixels)
            throw Error(ErrorCode::LimitExceeded, 0, "the doodle is larger than the pixel limit");
        // Checked before the resize, so a short payload fails before the pixel buffer is
        // allocated.
        in.require(count * 4, "the doodle pixels");
        picture.pixels.resize(static_cast<size_t>(count));
        for (auto& pixel : picture.pixels) pixel = in.u32("a doodle pixel");
        return picture;
    });
}

std::vector<uint8_t> writeDoodlePicture(const DoodlePicture& picture) {
    ByteWriter out;
    out.i32(picture.width);
    out.i32(picture.height);
    // The pixel count is not stored: the reader derives it as width x height, so pixels must hold
    // exactly that many.
    for (uint32_t pixel : picture.pixels) out.u32(pixel);
    return out.take();
}

DoodlePlacement centreOn(double x, double y, double scale, int controlWidth, int controlHeight) {
    // With x 100, scale 2 and a control 300 wide, 200 - 150 gives 50.
    return {static_cast<int>(std::lround(x * scale - controlWidth / 2.0)),
            static_cast<int>(std::lround(y * scale - controlHeight / 2.0))};
}

DoodlePlacement placePicture(int scaledWidth, int scaledHeight, int margin, bool centring,
                             DoodlePlacement scroll, int controlWidth, int controlHeight) {
    auto axis = [&](int size, int control, int offset) {
        // With margin 10 and control 200, size 100 is centred at 50 and ignores the scroll, while
        // size 190 starts at 10 - offset.
        if (centring && 2 * margin + size < control) return (control - size) / 2;
        return margin - offset;
    };
    return {axis(scaledWidth, controlWidth, scroll.x), axis(scaledHeight, controlHeight, scroll.y)};
}

}  // namespace qb::drawing
