/*
 * Encodes an image as a GIF without any dictionary search: writeGif turns each pixel into a colour
 * cube index and emits it as a literal code. CodePacker joins the codes into bytes, which writeGif
 * then splits into the format's length-prefixed blocks. Regular clear codes stop a decoder's table
 * from outgrowing the fixed code width.
 */
#include "pictures/gif_writer.h"

#include "core/byte_writer.h"

namespace qb {
namespace {

constexpr int kMinCodeSize = 8;
constexpr uint32_t kClearCode = 256;
constexpr uint32_t kEndCode = 257;
constexpr int kCodeWidth = 9;
// After a clear code each literal but the first adds a table entry; clearing before the
// table reaches 512 entries keeps every code 9 bits wide.
constexpr int kLiteralsPerClear = 250;

// Rounds to the nearest of six levels: 25 gives 0, 26 gives 1 and 255 gives 280 / 51 = 5. So a
// cube index is at most 215, below the clear code.
uint8_t cubeLevel(uint32_t channel) {
    return static_cast<uint8_t>((channel + 25) / 51);
}

uint8_t cubeIndex(uint32_t argb) {
    return static_cast<uint8_t>(cubeLevel((argb >> 16) & 0xFF) * 36 +
                                cubeLevel((argb >> 8) & 0xFF) * 6 + cubeLevel(argb & 0xFF));
}

class CodePacker {
public:
    void put(uint32_t code) {
        // Codes are packed low bit first; at most 7 bits are left over from before, so 16 are in
        // use here.
        bits_ |= code << count_;
        count_ += kCodeWidth;
        while (count_ >= 8) {
            bytes_.push_back(static_cast<uint8_t>(bits_));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    // Moves the bytes out, so it is called once, after the last code.
    std::vector<uint8_t> finish() {
        if (count_ > 0) bytes_.push_back(static_cast<uint8_t>(bits_));
        return std::move(bytes_);
    }

private:
    std::vector<uint8_t> bytes_;
    uint32_t bits_ = 0;
    int count_ = 0;
};

}  // namespace

std::vector<uint8_t> writeGif(const ArgbImage& image) {
    ByteWriter w;
    w.string("GIF89a");
    w.u16(static_cast<uint16_t>(image.width));
    w.u16(static_cast<uint16_t>(image.height));
    w.u8(0xF7);  // a global table of 256 colours
    w.u8(0);
    w.u8(0);
    for (int i = 0; i < 256; ++i) {
        const int r = i / 36, g = (i / 6) % 6, b = i % 6;
        for (int level : {r, g, b}) w.u8(i < 216 ? static_cast<uint8_t>(level * 51) : 0);
    }
    w.u8(',');
    w.u16(0);
    w.u16(0);
    w.u16(static_cast<uint16_t>(image.width));
    w.u16(static_cast<uint16_t>(image.height));
    w.u8(0);
    w.u8(kMinCodeSize);
    CodePacker codes;
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        if (i % kLiteralsPerClear == 0) codes.put(kClearCode);
        codes.put(cubeIndex(image.pixels[i]));
    }
    codes.put(kEndCode);
    const std::vector<uint8_t> data = codes.finish();
    // A length byte holds at most 255, so 600 bytes go out as 255, 255 and 90.
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        w.u8(static_cast<uint8_t>(n));
        w.bytes(std::span<const uint8_t>(data.data() + at, n));
    }
    w.u8(0);
    w.u8(';');
    return w.take();
}

}  // namespace qb
