/*
 * Writes a fixed 512-byte header and then the four channels one after another, each with its
 * bottom row first. Verbatim rows go straight to the output; run-length rows are packed in memory
 * first, because the tables ahead of them need their sizes.
 */
#include "pictures/sgi_writer.h"

#include <algorithm>

#include "core/byte_writer.h"
#include "pictures/big_endian.h"
#include "pictures/sgi_format.h"

namespace qb {

std::vector<uint8_t> writeSgi(const ArgbImage& image, bool runLength) {
    ByteWriter w;
    big_endian::putU16(w, sgi::kMagic);
    w.u8(runLength ? 1 : 0);
    w.u8(1);
    big_endian::putU16(w, 3);
    big_endian::putU16(w, static_cast<uint16_t>(image.width));
    big_endian::putU16(w, static_cast<uint16_t>(image.height));
    big_endian::putU16(w, 4);
    big_endian::putU32(w, 0);
    big_endian::putU32(w, 255);
    w.zeros(sgi::kHeaderSize - w.size());
    auto channelRow = [&](int c, int y) {
        std::vector<uint8_t> row;
        // Picks the channel's byte out of an ARGB pixel: red, green, blue and alpha use shifts 16,
        // 8, 0 and 24.
        const int shift = c == 3 ? 24 : 16 - 8 * c;
        for (int x = 0; x < image.width; ++x)
            row.push_back(static_cast<uint8_t>(image.at(x, image.height - 1 - y) >> shift));
        return row;
    };
    if (!runLength) {
        for (int c = 0; c < 4; ++c)
            for (int y = 0; y < image.height; ++y) w.bytes(channelRow(c, y));
        return w.take();
    }
    std::vector<std::vector<uint8_t>> packed;
    for (int c = 0; c < 4; ++c)
        for (int y = 0; y < image.height; ++y) {
            std::vector<uint8_t> out;
            const auto row = channelRow(c, y);
            // A count has only seven bits, so a row of 300 pixels becomes literal runs of 127, 127
            // and 46.
            for (size_t i = 0; i < row.size(); i += 127) {
                const size_t n = std::min<size_t>(127, row.size() - i);
                out.push_back(static_cast<uint8_t>(0x80 | n));
                out.insert(out.end(), row.begin() + static_cast<ptrdiff_t>(i),
                           row.begin() + static_cast<ptrdiff_t>(i + n));
            }
            // The zero count ends the row and is included in its length.
            out.push_back(0);
            packed.push_back(std::move(out));
        }
    // Row data follows both tables. An image of 2 × 1 pixels has four rows, so the first starts at
    // 512 + 32 = 544 and the next, 4 bytes on, at 548.
    uint32_t offset = static_cast<uint32_t>(sgi::kHeaderSize + packed.size() * 8);
    for (const auto& row : packed) {
        big_endian::putU32(w, offset);
        offset += static_cast<uint32_t>(row.size());
    }
    for (const auto& row : packed) big_endian::putU32(w, static_cast<uint32_t>(row.size()));
    for (const auto& row : packed) w.bytes(row);
    return w.take();
}

}  // namespace qb
