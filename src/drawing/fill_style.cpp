/*
 * Supplies two defaults for drawing styles: flat for an unknown line cap code, and a white BMP
 * built in memory for new fills.
 */
#include "drawing/fill_style.h"

#include "core/byte_writer.h"

namespace qb::drawing {

namespace {

BmpBytes makeWhitePixel() {
    // File header and info header together take 54 bytes; with the 4-byte row the file is 58 bytes
    // long.
    constexpr int32_t kHeaderSize = 14 + 40;
    constexpr int32_t kRowSize = 4;  // 3 bytes of pixel, padded to 4
    ByteWriter w;
    w.string("BM");
    w.i32(kHeaderSize + kRowSize);
    w.i32(0);
    w.i32(kHeaderSize);
    w.i32(40);  // BITMAPINFOHEADER
    w.i32(1);   // width
    w.i32(1);   // height
    w.u16(1);   // planes
    w.u16(24);  // bits per pixel
    w.i32(0);   // no compression
    w.i32(kRowSize);
    w.i32(3780);  // 96 dpi in pixels per metre
    w.i32(3780);
    w.i32(0);
    w.i32(0);
    w.bytes(std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0});
    return w.take();
}

}  // namespace

// Compares the full 64-bit code before narrowing it, so 2^32 + 1 is flat and does not turn into
// Square.
LineCap lineCapOf(int64_t code) {
    switch (code) {
        case static_cast<int32_t>(LineCap::Square):
        case static_cast<int32_t>(LineCap::Round):
        case static_cast<int32_t>(LineCap::Triangle):
        case static_cast<int32_t>(LineCap::NoAnchor):
        case static_cast<int32_t>(LineCap::SquareAnchor):
        case static_cast<int32_t>(LineCap::RoundAnchor):
        case static_cast<int32_t>(LineCap::DiamondAnchor):
        case static_cast<int32_t>(LineCap::ArrowAnchor):
            return static_cast<LineCap>(code);
        default:
            return LineCap::Flat;
    }
}

const BmpBytes& defaultTextureBmp() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const BmpBytes white = makeWhitePixel();
    return white;
}

}  // namespace qb::drawing
