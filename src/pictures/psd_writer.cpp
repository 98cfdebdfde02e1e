/*
 * Builds a Photoshop file in memory: header, colour data, two empty sections, then the channels
 * one after another. writePsdFromArgb splits pixels into planes and hands them to writePsd, which
 * can pack each row on its own through packBitsRow. Channels are written as given, so each must
 * hold exactly the rows that the layout's size and depth call for.
 */
#include "pictures/psd_writer.h"

#include <algorithm>

#include "core/byte_writer.h"
#include "pictures/big_endian.h"

namespace qb {
namespace {

std::vector<uint8_t> packBitsRow(const uint8_t* row, size_t n) {
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < n) {
        size_t run = 1;
        while (i + run < n && run < 128 && row[i + run] == row[i]) ++run;
        if (run >= 2) {
            // Three equal bytes give 1 - 3 = -2, stored as 0xFE. Runs stop at 128, so the lowest
            // value is -127 and the no-op code -128 never appears.
            out.push_back(static_cast<uint8_t>(1 - static_cast<int>(run)));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        // A literal stretch ends where a pair of equal bytes begins: 1, 2, 2 becomes a one-byte
        // literal and then a run of two.
        size_t literal = 1;
        while (i + literal < n && literal < 128 &&
               !(i + literal + 1 < n && row[i + literal] == row[i + literal + 1]))
            ++literal;
        out.push_back(static_cast<uint8_t>(literal - 1));
        out.insert(out.end(), row + i, row + i + literal);
        i += literal;
    }
    return out;
}

}  // namespace

std::vector<uint8_t> writePsd(const PsdLayout& layout,
                              const std::vector<std::vector<uint8_t>>& channels) {
    ByteWriter w;
    w.string("8BPS");
    big_endian::putU16(w, 1);
    w.zeros(6);
    big_endian::putU16(w, static_cast<uint16_t>(channels.size()));
    big_endian::putU32(w, static_cast<uint32_t>(layout.height));
    big_endian::putU32(w, static_cast<uint32_t>(layout.width));
    big_endian::putU16(w, layout.depth);
    big_endian::putU16(w, layout.mode);
    big_endian::putU32(w, static_cast<uint32_t>(layout.palette.size()));
    w.bytes(layout.palette);
    big_endian::putU32(w, 0);  // image resources
    big_endian::putU32(w, 0);  // layers and masks
    big_endian::putU16(w, layout.packBits ? 1 : 0);
    const size_t rowBytes = (static_cast<size_t>(layout.width) * layout.depth + 7) / 8;
    if (!layout.packBits) {
        for (const auto& channel : channels) w.bytes(channel);
        return w.take();
    }
    // The length table for all channels comes before any row data, so every row is packed first.
    std::vector<std::vector<uint8_t>> packed;
    for (const auto& channel : channels)
        for (int y = 0; y < layout.height; ++y)
            packed.push_back(packBitsRow(channel.data() + y * rowBytes, rowBytes));
    for (const auto& row : packed) big_endian::putU16(w, static_cast<uint16_t>(row.size()));
    for (const auto& row : packed) w.bytes(row);
    return w.take();
}

std::vector<uint8_t> writePsdFromArgb(const ArgbImage& image, bool packBits) {
    // The shifts 16, 8, 0 and 24 give red, green, blue and alpha. The layout keeps its RGB
    // default, which needs three channels, so readPsdComposite takes the fourth as alpha.
    std::vector<std::vector<uint8_t>> channels(4);
    for (uint32_t pixel : image.pixels)
        for (int c = 0; c < 4; ++c)
            channels[c].push_back(static_cast<uint8_t>(pixel >> (c == 3 ? 24 : 16 - 8 * c)));
    PsdLayout layout;
    layout.width = image.width;
    layout.height = image.height;
    layout.packBits = packBits;
    return writePsd(layout, channels);
}

}  // namespace qb
