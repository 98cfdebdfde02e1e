/*
 * Gathers a picture's format, sizes and data from its group, then turns the data into file bytes
 * and the sizes into pixels on request. Hex digits are kept as text and decoded in fileBytes, so a
 * pair may be split between tokens.
 */
#include "richtext/rtf_picture.h"

#include <algorithm>
#include <limits>

#include "core/byte_reader.h"
#include "core/byte_writer.h"

namespace qb::rich {

void RtfPicture::word(const RtfToken& t) {
    RtfWord w = t.word;
    if (w == RtfWord::pngblip)
        className_ = "TPngImage";
    else if (w == RtfWord::jpegblip)
        className_ = "TJPEGImage";
    else if (w == RtfWord::emfblip || w == RtfWord::wmetafile)
        className_ = "TMetafile";
    else if (w == RtfWord::dibitmap)
        className_ = "TBitmap", dib_ = true;
    else if (w == RtfWord::picwgoal)
        goalWidth_ = t.parameter;
    else if (w == RtfWord::pichgoal)
        goalHeight_ = t.parameter;
    else if (w == RtfWord::picscalex)
        scaleX_ = t.parameter;
    else if (w == RtfWord::picscaley)
        scaleY_ = t.parameter;
}

std::vector<uint8_t> RtfPicture::fileBytes() const {
    std::vector<uint8_t> data;
    // Holds the high digit that waits for its partner, or -1. Skipped characters leave it alone,
    // so "4 2" still gives 0x42.
    int hi = -1;
    for (char c : hex_) {
        int v = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        if (v < 0) continue;
        if (hi < 0)
            hi = v;
        else
            data.push_back(static_cast<uint8_t>(hi * 16 + v)), hi = -1;
    }
    data.insert(data.end(), binary_.begin(), binary_.end());
    // The reads below take 36 bytes, so 40 are enough for them; shorter data is returned
    // unchanged.
    if (!dib_ || data.size() < 40) return data;
    // A bare BITMAPINFO and pixels: give it the file header picture readers expect.
    ByteReader info(data);
    uint32_t headerSize = info.u32("a bitmap header");
    info.skip(10, "a bitmap header");
    uint16_t bits = info.u16("a bitmap depth");
    info.skip(16, "a bitmap header");
    uint32_t colors = info.u32("a colour count");
    // Up to 8 bits a palette of 4-byte entries precedes the pixels, and a zero count means the
    // full 2^bits. With 8 bits and a 40-byte header the pixels start at 14 + 40 + 1024 = 1078.
    uint32_t palette = bits <= 8 ? (colors ? colors : (1u << bits)) * 4 : 0;
    ByteWriter file;
    file.string("BM");
    file.u32(static_cast<uint32_t>(14 + data.size()));
    file.u32(0);
    file.u32(14 + headerSize + palette);
    file.bytes(data);
    return file.take();
}

// Goal and scale are the file's numbers, as large as it likes: their product must not
// overflow.
int RtfPicture::shownPixels(int goal, int scale) {
    if (goal <= 0) return 0;
    const int64_t size = int64_t{goal} * scale / 100 / kTwipsPerPixel;
    // A negative scale ends up as 0, like a size that was not given.
    return static_cast<int>(std::clamp<int64_t>(size, 0, std::numeric_limits<int>::max()));
}

}  // namespace qb::rich
