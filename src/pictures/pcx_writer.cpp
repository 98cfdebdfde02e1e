/*
 * Encodes an image as a PCX file. writePcx lays down a 128-byte header, then rowOf builds each
 * row's planes and putRuns compresses them, and a 256-colour file ends with its palette. writePcx
 * and rowOf each work out the plane count, and the two must agree or the header will not describe
 * the rows.
 */
#include "pictures/pcx_writer.h"

#include <algorithm>

#include "core/byte_writer.h"

namespace qb {
namespace {

// Palette entries match only if they are opaque, since the colour's alpha is forced to 255 first.
// A colour not found becomes index 0.
uint8_t indexOf(const std::vector<uint32_t>& palette, uint32_t color) {
    auto at = std::find(palette.begin(), palette.end(), color | 0xFF000000u);
    return static_cast<uint8_t>(at == palette.end() ? 0 : at - palette.begin());
}

// A count has six bits, so 100 equal bytes become runs of 63 and 37. A lone byte of 0xC0 or more
// would read as a count, so 0xC5 is written as 0xC1 0xC5. Runs stop at the row's end but may cross
// from plane to plane.
void putRuns(ByteWriter& w, const std::vector<uint8_t>& row) {
    for (size_t i = 0; i < row.size();) {
        size_t run = 1;
        while (i + run < row.size() && run < 63 && row[i + run] == row[i]) ++run;
        if (run > 1 || row[i] >= 0xC0) w.u8(static_cast<uint8_t>(0xC0 | run));
        w.u8(row[i]);
        i += run;
    }
}

// The planes of one row, each `bytesPerLine` long.
std::vector<uint8_t> rowOf(const ArgbImage& image, int y, PcxLayout layout, int bytesPerLine,
                           const std::vector<uint32_t>& palette) {
    const int planes = layout == PcxLayout::Rgb24 ? 3 : layout == PcxLayout::Ega16 ? 4 : 1;
    std::vector<uint8_t> row(static_cast<size_t>(planes) * bytesPerLine, 0);
    for (int x = 0; x < image.width; ++x) {
        const uint32_t pixel = image.at(x, y);
        if (layout == PcxLayout::Rgb24) {
            for (int p = 0; p < 3; ++p)
                row[p * bytesPerLine + x] = static_cast<uint8_t>(pixel >> (16 - 8 * p));
        } else if (layout == PcxLayout::Indexed256) {
            row[x] = indexOf(palette, pixel);
        } else {
            // Plane p takes bit p of the index: index 5 at x = 10 sets 0x20 in byte 1 of planes 0
            // and 2.
            const uint8_t index = indexOf(palette, pixel);
            for (int p = 0; p < 4; ++p)
                if (index >> p & 1)
                    row[p * bytesPerLine + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    return row;
}

void putPalette(ByteWriter& w, const std::vector<uint32_t>& palette, size_t entries) {
    for (size_t i = 0; i < entries; ++i) {
        const uint32_t color = i < palette.size() ? palette[i] : 0;
        w.u8(static_cast<uint8_t>(color >> 16));
        w.u8(static_cast<uint8_t>(color >> 8));
        w.u8(static_cast<uint8_t>(color));
    }
}

}  // namespace

std::vector<uint8_t> writePcx(const ArgbImage& image, PcxLayout layout,
                              const std::vector<uint32_t>& palette) {
    const int bits = layout == PcxLayout::Ega16 ? 1 : 8;
    const int planes = layout == PcxLayout::Rgb24 ? 3 : layout == PcxLayout::Ega16 ? 4 : 1;
    // Rounds up to whole bytes, then to an even count: 17 pixels of 1 bit need 3 bytes and get 4.
    const int bytesPerLine = ((image.width * bits + 7) / 8 + 1) & ~1;
    ByteWriter w;
    w.u8(0x0A);
    w.u8(5);
    w.u8(1);
    w.u8(static_cast<uint8_t>(bits));
    w.u16(0);
    w.u16(0);
    w.u16(static_cast<uint16_t>(image.width - 1));
    w.u16(static_cast<uint16_t>(image.height - 1));
    w.u16(96);
    w.u16(96);
    putPalette(w, layout == PcxLayout::Ega16 ? palette : std::vector<uint32_t>{}, 16);
    w.u8(0);
    w.u8(static_cast<uint8_t>(planes));
    w.u16(static_cast<uint16_t>(bytesPerLine));
    w.u16(1);
    // Relies on w holding nothing but the header: 70 bytes so far, so 58 zeros.
    w.zeros(128 - w.size());
    for (int y = 0; y < image.height; ++y)
        putRuns(w, rowOf(image, y, layout, bytesPerLine, palette));
    if (layout == PcxLayout::Indexed256) {
        w.u8(0x0C);
        // Short palettes are filled with black to 256 entries, because readPcx finds the marker by
        // counting 769 bytes back from the end.
        putPalette(w, palette, 256);
    }
    return w.take();
}

}  // namespace qb
