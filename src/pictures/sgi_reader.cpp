/*
 * Decodes an SGI image in three steps that share one byte reader: the header is read and checked,
 * the samples are gathered into one plane per channel, and the planes are merged into ARGB pixels.
 * The header step leaves the reader at the start of the image data, where the plane step picks up.
 * Helpers throw Error, and the public function turns that into a failed Result.
 */
#include "pictures/sgi_reader.h"

#include <string>
#include <vector>

#include "core/byte_reader.h"
#include "core/error.h"
#include "pictures/big_endian.h"
#include "pictures/sgi_format.h"

// Strict throughout: the row tables must point inside the file. A run-length row that
// decodes short leaves its remaining pixels at 0.
namespace qb {
namespace {

struct SgiHeader {
    bool runLength = false;
    int bytesPerChannel = 1;
    int width = 0;
    int height = 0;
    int channels = 0;
};

// Reads the fields before judging them and ends at byte 512, where the row tables or verbatim
// samples begin.
SgiHeader readHeader(ByteReader& r) {
    if (big_endian::u16(r, "the SGI magic number") != sgi::kMagic)
        throw Error(ErrorCode::NotAPicture, 0,
                    "the data is not an SGI image: its magic number is missing");
    SgiHeader h;
    const uint8_t storage = r.u8("the storage format");
    h.bytesPerChannel = r.u8("the bytes per channel");
    const uint16_t dimension = big_endian::u16(r, "the dimension");
    h.width = big_endian::u16(r, "the width");
    // An image of one dimension is a single row and its height field is not read; the seek to byte
    // 10 then steps over it.
    h.height = dimension < 2 ? 1 : big_endian::u16(r, "the height");
    r.seek(10, "the channel count");
    h.channels = dimension < 3 ? 1 : big_endian::u16(r, "the channel count");
    r.seek(104, "the colour map kind");
    const uint32_t colorMap = big_endian::u32(r, "the colour map kind");
    r.seek(sgi::kHeaderSize, "the image data");
    if (storage > 1 || (h.bytesPerChannel != 1 && h.bytesPerChannel != 2) || dimension < 1 ||
        dimension > 3)
        throw Error(ErrorCode::Inconsistent, 2, "the SGI header describes no valid layout");
    h.runLength = storage == 1;
    if (colorMap != 0)
        throw Error(ErrorCode::Unsupported, 104, "colour-mapped SGI images are not supported");
    if (h.channels < 1 || h.channels > 4)
        throw Error(ErrorCode::Unsupported, 10,
                    "SGI images of " + std::to_string(h.channels) + " channels are not supported");
    checkPictureSize(h.width, h.height, 6, "the SGI image");
    return h;
}

// Samples are big-endian, so the first byte is the high one: 0x12AB gives 0x12. The low byte must
// still be consumed or the next sample would start in the middle of this one.
uint8_t value(ByteReader& r, int bytesPerChannel) {
    const uint8_t high = r.u8("a sample");
    if (bytesPerChannel == 2) r.u8("a sample");
    return high;
}

// Fills `row` until it is full or a count of 0 ends it. With one byte per channel, 83 0A 0B 0C 02
// FF 00 gives 0A 0B 0C FF FF: the high bit marks three literal values, its absence a value
// repeated twice.
void readRunLengthRow(ByteReader& r, int bytesPerChannel, std::vector<uint8_t>& row) {
    size_t at = 0;
    while (at < row.size()) {
        const uint8_t control = value(r, bytesPerChannel);
        const int count = control & 0x7F;
        if (count == 0) break;
        if (control & 0x80) {
            for (int i = 0; i < count; ++i) {
                const uint8_t v = value(r, bytesPerChannel);
                // Literals beyond the row's width are read but dropped.
                if (at < row.size()) row[at++] = v;
            }
        } else {
            const uint8_t v = value(r, bytesPerChannel);
            for (int i = 0; i < count && at < row.size(); ++i) row[at++] = v;
        }
    }
}

// One byte a pixel for every channel, rows top to bottom.
std::vector<std::vector<uint8_t>> readPlanes(ByteReader& r, const SgiHeader& h) {
    const int64_t rows = int64_t{h.height} * h.channels;
    std::vector<uint32_t> starts;
    if (h.runLength) {
        // Two tables of 4-byte entries, starts and then lengths: 3 channels of 10 rows take 240
        // bytes. Only the starts are read, since a row ends by its width or a zero count.
        r.require(rows * 8, "the row tables");
        starts.resize(static_cast<size_t>(rows));
        for (auto& start : starts) start = big_endian::u32(r, "a row start");
    } else {
        // Checked before the planes are allocated, so a short file is refused first. `rows` is
        // 64-bit to keep the product from overflowing.
        r.require(rows * h.width * h.bytesPerChannel, "the image data");
    }
    std::vector<std::vector<uint8_t>> planes(h.channels,
                                             std::vector<uint8_t>(size_t{1} * h.width * h.height));
    std::vector<uint8_t> row(static_cast<size_t>(h.width));
    for (int c = 0; c < h.channels; ++c)
        for (int y = 0; y < h.height; ++y) {
            // The buffer is reused; without clearing, a short row would show the previous row's
            // values.
            std::fill(row.begin(), row.end(), 0);
            if (h.runLength) {
                // The table lists all rows of channel 0, then those of channel 1, and so on;
                // starts count from the beginning of the file.
                r.seek(starts[static_cast<size_t>(c) * h.height + y], "a run-length row");
                readRunLengthRow(r, h.bytesPerChannel, row);
            } else {
                for (auto& v : row) v = value(r, h.bytesPerChannel);
            }
            // SGI stores the bottom row first: of 10 rows, row 0 goes to row 9.
            std::copy(row.begin(), row.end(),
                      planes[c].begin() + static_cast<ptrdiff_t>(h.height - 1 - y) * h.width);
        }
    return planes;
}

}  // namespace

Result<ArgbImage> readSgi(std::span<const uint8_t> data) {
    return catchError([&] {
        ByteReader r(data);
        const SgiHeader h = readHeader(r);
        const auto planes = readPlanes(r, h);
        ArgbImage image = makeArgbImage(h.width, h.height);
        const bool grey = h.channels <= 2;
        // Alpha is the last channel, plane 1 after grey or plane 3 after RGB; without it pixels
        // are opaque.
        const bool alpha = h.channels == 2 || h.channels == 4;
        for (size_t i = 0; i < image.pixels.size(); ++i) {
            const uint32_t a = alpha ? planes[h.channels - 1][i] : 255;
            image.pixels[i] = grey ? argb(a, planes[0][i], planes[0][i], planes[0][i])
                                   : argb(a, planes[0][i], planes[1][i], planes[2][i]);
        }
        return image;
    });
}

}  // namespace qb
