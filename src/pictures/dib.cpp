/*
 * Converts between bare device-independent bitmaps and what surrounds them: one function puts a
 * BMP file header before an existing bitmap, the other writes an image out as a 24-bit bitmap. The
 * first copies its input unchanged and reads the header only to work out where the pixels begin.
 */
#include "pictures/dib.h"

#include <string>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"

namespace qb {
namespace {

constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kFileHeaderSize = 14;

// Bytes between the header and the pixels: the colour table, and the three colour masks
// that follow a plain info header with bit-field compression.
uint32_t colourTableSize(ByteReader& r, uint32_t headerSize) {
    if (headerSize == kCoreHeaderSize) {
        r.skip(8, "the bitmap header");
        uint16_t bits = r.u16("the bits per pixel");
        return bits <= 8 ? (1u << bits) * 3 : 0;
    }
    r.skip(10, "the bitmap header");
    uint16_t bits = r.u16("the bits per pixel");
    uint32_t compression = r.u32("the compression");
    r.skip(12, "the bitmap header");
    uint32_t used = r.u32("the colour count");
    // Only the 40-byte header has its masks after it; longer headers hold them inside and need no
    // extra bytes.
    uint32_t masks = headerSize == kInfoHeaderSize && compression == kBitFields ? 12 : 0;
    // A count of 0 stands for a full table at 8 bits or fewer: 4 bits give 16 entries, or 64
    // bytes.
    if (used == 0 && bits <= 8) used = 1u << bits;
    if (used > 256) throw Error(ErrorCode::Inconsistent, 32, "the bitmap has too many colours");
    return used * 4 + masks;
}

}  // namespace

std::vector<uint8_t> bmpFileOfDib(std::span<const uint8_t> dib) {
    ByteReader r(dib);
    uint32_t headerSize = r.u32("the bitmap header size");
    if (headerSize != kCoreHeaderSize && (headerSize < kInfoHeaderSize || headerSize > 124))
        throw Error(ErrorCode::Unsupported, 0,
                    "unknown bitmap header size " + std::to_string(headerSize));
    uint32_t table = colourTableSize(r, headerSize);
    ByteWriter file;
    file.string("BM");
    file.u32(static_cast<uint32_t>(kFileHeaderSize + dib.size()));
    file.u32(0);
    // The pixel offset counts from the start of the file: a 40-byte header with 16 colours gives
    // 14 + 40 + 64 = 118.
    file.u32(kFileHeaderSize + headerSize + table);
    file.bytes(dib);
    return file.take();
}

std::vector<uint8_t> writeDib(const ArgbImage& image) {
    // Rows are padded to a multiple of four bytes. A width of 5 needs 15 bytes and takes 16.
    const int rowBytes = (image.width * 3 + 3) / 4 * 4;
    ByteWriter w;
    w.u32(kInfoHeaderSize);
    w.i32(image.width);
    w.i32(image.height);
    w.u16(1);
    w.u16(24);
    w.u32(0);
    w.u32(static_cast<uint32_t>(rowBytes * image.height));
    w.zeros(16);
    // A positive height in the header means the bottom row is stored first.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            uint32_t pixel = image.at(x, y);
            w.u8(pixel & 0xFF);
            w.u8((pixel >> 8) & 0xFF);
            w.u8((pixel >> 16) & 0xFF);
        }
        w.zeros(static_cast<size_t>(rowBytes - image.width * 3));
    }
    return w.take();
}

}  // namespace qb
