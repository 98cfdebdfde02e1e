/*
 * Decodes the merged image of a Photoshop file held in memory into packed ARGB pixels.
 * readPsdComposite takes the sections strictly in file order through one ByteReader, so each
 * section helper must leave it at the start of the next section. The header steers all later
 * steps: the mode gives the number of colour planes and the depth gives the row size. Samples go
 * from a stored row to a plane of bytes, and compose then merges the planes into pixels. Failures
 * are thrown as Error and become a Result at the outer call.
 */
#include "pictures/psd_reader.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/byte_reader.h"
#include "core/error.h"
#include "pictures/big_endian.h"

// The header and the section lengths are strict; a PackBits row that decodes short is
// padded with zeros and one that decodes long is cut, so a slightly damaged file
// still shows what it holds.
namespace qb {
namespace {

enum ColorMode : uint16_t {
    kBitmap = 0,
    kGrayscale = 1,
    kIndexed = 2,
    kRgb = 3,
    kCmyk = 4,
    kMultichannel = 7,
    kDuotone = 8,
    kLab = 9,
};

struct PsdHeader {
    int channels = 0;
    int width = 0;
    int height = 0;
    int depth = 0;
    uint16_t mode = 0;
};

using Plane = std::vector<uint8_t>;  // one channel, one byte per pixel

// The offsets in the errors follow the fixed layout: version at 4, channel count at 12, height at
// 14, width at 18, depth at 22 and mode at 24.
PsdHeader readHeader(ByteReader& r) {
    if (r.string(4, "the Photoshop signature") != "8BPS")
        throw Error(ErrorCode::NotAPicture, 0,
                    "the data is not a Photoshop image: its 8BPS signature is missing");
    uint16_t version = big_endian::u16(r, "the Photoshop version");
    if (version == 2)
        throw Error(ErrorCode::Unsupported, 4, "large-document Photoshop files are not supported");
    if (version != 1)
        throw Error(ErrorCode::Unsupported, 4,
                    "unknown Photoshop version " + std::to_string(version));
    r.skip(6, "the reserved header bytes");
    PsdHeader h;
    h.channels = big_endian::u16(r, "the channel count");
    // Height is stored before width. Both are unsigned 32-bit values, so they are capped at 2^30
    // before the cast; 0xFFFFFFFF would otherwise turn into -1 and reach checkPictureSize as a
    // negative size.
    h.height = static_cast<int>(std::min<uint32_t>(big_endian::u32(r, "the height"), 1u << 30));
    h.width = static_cast<int>(std::min<uint32_t>(big_endian::u32(r, "the width"), 1u << 30));
    h.depth = big_endian::u16(r, "the bit depth");
    h.mode = big_endian::u16(r, "the colour mode");
    if (h.channels < 1 || h.channels > 56)
        throw Error(ErrorCode::Inconsistent, 12,
                    "a Photoshop image cannot have " + std::to_string(h.channels) + " channels");
    checkPictureSize(h.width, h.height, 14, "the Photoshop image");
    if (h.depth != 1 && h.depth != 8 && h.depth != 16)
        throw Error(ErrorCode::Unsupported, 22,
                    std::to_string(h.depth) + "-bit Photoshop channels are not supported");
    // unpackRow expands 1-bit samples to plain black or white, which would make no sense as
    // palette indexes or colour components.
    if (h.depth == 1 && h.mode != kBitmap)
        throw Error(ErrorCode::Inconsistent, 22, "only bitmap-mode images have 1-bit channels");
    return h;
}

// Colour channels the mode needs; one more is taken as alpha when the file has it.
int colorChannels(uint16_t mode, int64_t offset) {
    // Multichannel and duotone images show their first channel as grey, because compose treats a
    // single colour plane outside indexed mode as a grey level.
    switch (mode) {
        case kBitmap:
        case kGrayscale:
        case kIndexed:
        case kMultichannel:
        case kDuotone:
            return 1;
        case kRgb:
            return 3;
        case kCmyk:
            return 4;
        case kLab:
            throw Error(ErrorCode::Unsupported, offset,
                        "Lab colour Photoshop images are not supported");
        default:
            throw Error(ErrorCode::Unsupported, offset,
                        "unknown Photoshop colour mode " + std::to_string(mode));
    }
}

// Extra channels count as alpha only in grayscale, duotone, RGB and CMYK modes. An RGB file with
// five channels uses the fourth as alpha and leaves the fifth unread. The offset 0 never shows up
// in an error, since readPsdComposite has already passed the same mode through colorChannels.
bool hasAlpha(const PsdHeader& h) {
    return h.mode != kIndexed && h.mode != kBitmap && h.mode != kMultichannel &&
           h.channels > colorChannels(h.mode, 0);
}

std::array<uint32_t, 256> readPalette(ByteReader& r, uint16_t mode) {
    uint32_t length = big_endian::u32(r, "the colour mode data length");
    r.require(length, "the colour mode data");
    std::array<uint32_t, 256> palette{};
    // Other modes may have data here too, and it must be stepped over to reach the next section.
    // The zeros returned go unused, as compose looks at the palette only in indexed mode.
    if (mode != kIndexed) {
        r.skip(length, "the colour mode data");
        return palette;
    }
    if (length < 768)
        throw Error(ErrorCode::Inconsistent, r.position(), "the indexed image has no full palette");
    std::array<uint8_t, 768> rgb;
    r.read(rgb.data(), rgb.size(), "the palette");
    // The table is planar: entry 1 takes its red from byte 1, green from byte 257 and blue from
    // byte 513.
    for (int i = 0; i < 256; ++i) palette[i] = argb(255, rgb[i], rgb[256 + i], rgb[512 + i]);
    r.skip(length - 768, "the colour mode data");
    return palette;
}

void skipSection(ByteReader& r, const char* what) {
    r.skip(big_endian::u32(r, what), what);
}

// Turns one stored row (1, 8 or 16 bits a sample) into one byte a pixel.
void unpackRow(const uint8_t* stored, int depth, int width, uint8_t* out) {
    // `stored` must hold (width × depth + 7) / 8 bytes and `out` must have room for `width`. At 1
    // bit the leftmost pixel sits in the top bit, so pixel 10 is byte 1 shifted right by 5.
    for (int x = 0; x < width; ++x) {
        if (depth == 8)
            out[x] = stored[x];
        else if (depth == 16)
            out[x] = stored[2 * x];  // the high byte of a big-endian sample
        else
            out[x] = (stored[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;  // a set bit is black
    }
}

// Decodes `count` bytes into a row whose size is already set. Every read is held back by `end`, so
// the reader stops exactly there whatever the runs claim, and the next row starts where the length
// table puts it.
void unpackPackBits(ByteReader& r, int64_t count, std::vector<uint8_t>& row) {
    std::fill(row.begin(), row.end(), 0);
    int64_t end = r.position() + count;
    size_t out = 0;
    while (r.position() < end) {
        // The control byte is signed: 2 means three literal bytes follow, -2 (0xFE) means the next
        // byte is repeated three times, and -128 does nothing.
        int8_t n = static_cast<int8_t>(r.u8("a PackBits run"));
        if (n >= 0) {
            for (int i = 0; i <= n && r.position() < end; ++i) {
                uint8_t v = r.u8("a PackBits literal");
                // Literals that no longer fit are still read, so that the reader moves on; only
                // the store is dropped.
                if (out < row.size()) row[out++] = v;
            }
        } else if (n != -128 && r.position() < end) {
            uint8_t v = r.u8("a PackBits repeat");
            for (int i = 0; i < 1 - n && out < row.size(); ++i) row[out++] = v;
        }
    }
}

// `wanted` must not exceed the header's channel count. Channels are stored one after another, so
// the leading ones can be decoded and the rest left alone.
std::vector<Plane> readPlanes(ByteReader& r, const PsdHeader& h, int wanted) {
    uint16_t compression = big_endian::u16(r, "the compression");
    if (compression > 1)
        throw Error(ErrorCode::Unsupported, r.position() - 2,
                    "zip-compressed Photoshop images are not supported");
    // Rows are rounded up to whole bytes: 10 pixels at 1 bit take (10 + 7) / 8 = 2.
    const int64_t rowBytes = (static_cast<int64_t>(h.width) * h.depth + 7) / 8;
    const int64_t rows = static_cast<int64_t>(h.channels) * h.height;
    std::vector<uint32_t> rowLengths;
    if (compression == 1) {
        // The table has a length for each row of every channel, wanted or not. Its presence is
        // checked before memory is set aside for it.
        r.require(rows * 2, "the PackBits row lengths");
        rowLengths.resize(static_cast<size_t>(rows));
        for (auto& length : rowLengths) length = big_endian::u16(r, "a PackBits row length");
        // Only the rows that will be decoded have to be present.
        int64_t needed = 0;
        for (int64_t i = 0; i < static_cast<int64_t>(wanted) * h.height; ++i)
            needed += rowLengths[i];
        r.require(needed, "the PackBits image data");
    } else {
        r.require(rowBytes * h.height * wanted, "the image data");
    }
    std::vector<uint8_t> stored(static_cast<size_t>(rowBytes));
    std::vector<Plane> planes(wanted, Plane(static_cast<size_t>(h.width) * h.height));
    for (int c = 0; c < wanted; ++c) {
        for (int y = 0; y < h.height; ++y) {
            if (compression == 1)
                unpackPackBits(r, rowLengths[static_cast<size_t>(c) * h.height + y], stored);
            else
                r.read(stored.data(), stored.size(), "an image row");
            unpackRow(stored.data(), h.depth, h.width,
                      &planes[c][static_cast<size_t>(y) * h.width]);
        }
    }
    return planes;
}

// Multiplies each inverted ink by the inverted black: c = 200 stays 200 with k = 255, and k = 0
// turns all three components to 0. Alpha stays 0 for compose to fill in.
uint32_t cmykToRgb(uint8_t c, uint8_t m, uint8_t y, uint8_t k) {
    // Photoshop stores ink inverted: 255 means no ink.
    auto mix = [k](uint8_t v) { return static_cast<uint32_t>(v) * k / 255; };
    return argb(0, mix(c), mix(m), mix(y));
}

ArgbImage compose(const PsdHeader& h, const std::vector<Plane>& planes,
                  const std::array<uint32_t, 256>& palette, bool alpha) {
    ArgbImage image = makeArgbImage(h.width, h.height);
    // Alpha is the last plane when there is one, so `colors` is also its index.
    const int colors = static_cast<int>(planes.size()) - (alpha ? 1 : 0);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        uint32_t a = alpha ? planes[colors][i] : 255;
        uint32_t rgb;
        // The indexed case is tested first because it has one colour plane too, like grayscale.
        // Its palette entries carry alpha 255, which is masked off before `a` is put in.
        if (h.mode == kIndexed)
            rgb = palette[planes[0][i]] & 0xFFFFFFu;
        else if (colors == 1)
            rgb = argb(0, planes[0][i], planes[0][i], planes[0][i]);
        else if (colors == 3)
            rgb = argb(0, planes[0][i], planes[1][i], planes[2][i]);
        else
            rgb = cmykToRgb(planes[0][i], planes[1][i], planes[2][i], planes[3][i]);
        image.pixels[i] = (a << 24) | rgb;
    }
    return image;
}

}  // namespace

Result<ArgbImage> readPsdComposite(std::span<const uint8_t> data) {
    return catchError([&] {
        ByteReader r(data);
        PsdHeader h = readHeader(r);
        const int colors = colorChannels(h.mode, 24);
        // readPlanes indexes row lengths for all the planes it is asked for, so a CMYK header with
        // only three channels has to stop here.
        if (h.channels < colors)
            throw Error(ErrorCode::Inconsistent, 12,
                        "the colour mode needs " + std::to_string(colors) + " channels");
        const bool alpha = hasAlpha(h);
        auto palette = readPalette(r, h.mode);
        skipSection(r, "the image resources");
        skipSection(r, "the layer and mask information");
        auto planes = readPlanes(r, h, colors + (alpha ? 1 : 0));
        return compose(h, planes, palette, alpha);
    });
}

}  // namespace qb
