/*
 * Decodes a PCX file into ARGB pixels. readPcx reads and checks the header, then, for a single
 * 8-bit plane, looks for a palette at the end of the file, which also decides where the pixel data
 * stops. RowDecoder unpacks one row of all planes at a time, and the loop turns each pixel's
 * samples into a colour, directly or through a palette. The steps share one ByteReader, so each
 * must leave it where the next begins.
 */
#include "pictures/pcx_reader.h"

#include <array>
#include <string>

#include "core/byte_reader.h"
#include "core/error.h"

// The header is strict. Pixel data that ends early leaves the rows it does not reach
// transparent (the last row it reaches is padded with zeros), and runs may cross row
// ends, as some writers let them.
namespace qb {
namespace {

constexpr uint8_t kPcxMarker = 0x0A;
constexpr int kHeaderSize = 128;
constexpr uint8_t kPaletteMarker = 0x0C;
constexpr int kTrailingPaletteSize = 1 + 768;

struct PcxHeader {
    int bitsPerPixel = 0;
    int planes = 0;
    int bytesPerLine = 0;
    int width = 0;
    int height = 0;
    bool runLength = false;
    std::array<uint32_t, 16> headerPalette{};
};

// Also limits the header palette index to 15: at most four 1-bit planes or one 4-bit plane reach
// its 16 entries.
bool supportedLayout(int bits, int planes) {
    return (bits == 1 && planes >= 1 && planes <= 4) || ((bits == 2 || bits == 4) && planes == 1) ||
           (bits == 8 && (planes == 1 || planes == 3 || planes == 4));
}

PcxHeader readHeader(ByteReader& r) {
    if (r.u8("the PCX marker") != kPcxMarker)
        throw Error(ErrorCode::NotAPicture, 0,
                    "the data is not a PCX picture: its marker is missing");
    r.u8("the version");
    PcxHeader h;
    const uint8_t encoding = r.u8("the encoding");
    if (encoding > 1)
        throw Error(ErrorCode::Unsupported, 2, "unknown PCX encoding " + std::to_string(encoding));
    h.runLength = encoding == 1;
    h.bitsPerPixel = r.u8("the bits per pixel");
    const int xMin = r.u16("the left edge"), yMin = r.u16("the top edge");
    const int xMax = r.u16("the right edge"), yMax = r.u16("the bottom edge");
    r.skip(4, "the resolution");
    for (auto& entry : h.headerPalette) {
        // Red and green are read before the call because the order in which arguments are
        // evaluated is unspecified.
        const uint8_t red = r.u8("the header palette"), green = r.u8("the header palette");
        entry = argb(255, red, green, r.u8("the header palette"));
    }
    r.skip(1, "the reserved byte");
    h.planes = r.u8("the plane count");
    h.bytesPerLine = r.u16("the bytes per line");
    r.seek(kHeaderSize, "the pixel data");
    // The edges are inclusive, so 0 to 639 is 640 wide.
    h.width = xMax - xMin + 1;
    h.height = yMax - yMin + 1;
    checkPictureSize(h.width, h.height, 4, "the PCX picture");
    if (!supportedLayout(h.bitsPerPixel, h.planes))
        throw Error(ErrorCode::Unsupported, 3,
                    std::to_string(h.planes) + " planes of " + std::to_string(h.bitsPerPixel) +
                        " bits are not a PCX layout this reader knows");
    // bytesPerLine belongs to one plane. This check keeps the column lookups in sample() and
    // readPcx inside the row: 10 pixels of 1 bit need 2 bytes.
    if (int64_t{h.bytesPerLine} * 8 < int64_t{h.width} * h.bitsPerPixel)
        throw Error(ErrorCode::Inconsistent, 66, "a PCX row is shorter than the picture is wide");
    return h;
}

// Hands out the decoded bytes one row at a time; a run may span rows.
class RowDecoder {
public:
    RowDecoder(ByteReader& r, int64_t end, bool runLength)
        : r_(r), end_(end), runLength_(runLength) {}

    // Returns false, decoding nothing, once the data is used up.
    bool next(std::vector<uint8_t>& row) {
        // An unfinished run still counts as data, so its last copies are delivered even when the
        // input has ended.
        if (pending_ == 0 && r_.position() >= end_) return false;
        for (auto& byte : row) {
            while (pending_ == 0 && r_.position() < end_) fetch();
            byte = pending_ > 0 ? value_ : 0;
            if (pending_ > 0) --pending_;
        }
        return true;
    }

private:
    // Sets up pending_ copies of value_: 0xC5 0x07 gives five 7s, while a byte below 0xC0 stands
    // for itself. 0xC0 is a run of none, which is why next() calls this in a loop.
    void fetch() {
        if (r_.position() >= end_) return;
        uint8_t b = r_.u8("a PCX run");
        if (runLength_ && b >= 0xC0) {
            pending_ = b & 0x3F;
            value_ = r_.position() < end_ ? r_.u8("a PCX run value") : 0;
        } else {
            pending_ = 1;
            value_ = b;
        }
    }

    ByteReader& r_;
    int64_t end_;
    bool runLength_;
    int pending_ = 0;
    uint8_t value_ = 0;
};

// Gives grey levels unless the marker stands 769 bytes before the end. Only then does dataEnd move
// back, so that RowDecoder does not take palette bytes for pixels.
std::array<uint32_t, 256> trailingPalette(ByteReader& r, int64_t& dataEnd) {
    std::array<uint32_t, 256> palette{};
    for (int i = 0; i < 256; ++i) palette[i] = argb(255, i, i, i);
    if (r.size() - kHeaderSize < kTrailingPaletteSize) return palette;
    const int64_t at = r.size() - kTrailingPaletteSize;
    const int64_t resume = r.position();
    r.seek(at, "the palette");
    if (r.u8("the palette marker") == kPaletteMarker) {
        for (auto& entry : palette) {
            const uint8_t red = r.u8("the palette"), green = r.u8("the palette");
            entry = argb(255, red, green, r.u8("the palette"));
        }
        dataEnd = at;
    }
    r.seek(resume, "the pixel data");
    return palette;
}

// The leftmost pixel sits in the highest bits. For 2 bits and x = 5, bit is 10, so byte 1 is
// shifted right by 8 - 2 - 2 = 4. Samples of 1, 2 or 4 bits never straddle bytes.
uint32_t sample(const std::vector<uint8_t>& row, int plane, int bytesPerLine, int bits, int x) {
    const int bit = x * bits;
    const uint8_t byte = row[static_cast<size_t>(plane) * bytesPerLine + bit / 8];
    return (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

}  // namespace

Result<ArgbImage> readPcx(std::span<const uint8_t> data) {
    return catchError([&] {
        ByteReader r(data);
        const PcxHeader h = readHeader(r);
        int64_t dataEnd = r.size();
        const bool paletted256 = h.bitsPerPixel == 8 && h.planes == 1;
        const auto palette =
            paletted256 ? trailingPalette(r, dataEnd) : std::array<uint32_t, 256>{};
        ArgbImage image = makeArgbImage(h.width, h.height);
        // RowDecoder copies dataEnd, so the palette search must come before it.
        RowDecoder rows(r, dataEnd, h.runLength);
        std::vector<uint8_t> row(static_cast<size_t>(h.planes) * h.bytesPerLine);
        const size_t bpl = h.bytesPerLine;
        for (int y = 0; y < h.height; ++y) {
            if (!rows.next(row)) break;
            for (int x = 0; x < h.width; ++x) {
                uint32_t& pixel = image.at(x, y);
                if (h.bitsPerPixel == 8 && h.planes >= 3) {
                    const uint32_t alpha = h.planes == 4 ? row[3 * bpl + x] : 255;
                    pixel = argb(alpha, row[x], row[bpl + x], row[2 * bpl + x]);
                } else if (paletted256) {
                    pixel = palette[row[x]];
                } else if (h.bitsPerPixel == 1 && h.planes == 1) {
                    // A single 1-bit plane ignores the header palette: a set bit is white.
                    pixel = sample(row, 0, h.bytesPerLine, 1, x) ? 0xFFFFFFFF : 0xFF000000;
                } else {
                    // Plane p gives the index bits from p * bitsPerPixel up: planes holding 1, 0,
                    // 1, 0 make index 5.
                    uint32_t index = 0;
                    for (int p = 0; p < h.planes; ++p)
                        index |= sample(row, p, h.bytesPerLine, h.bitsPerPixel, x)
                                 << (p * h.bitsPerPixel);
                    pixel = h.headerPalette[index];
                }
            }
        }
        return image;
    });
}

}  // namespace qb
