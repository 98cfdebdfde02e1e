/*
 * Checks that PSD composites decode to the expected ARGB pixels, and that damaged or unsupported
 * ones raise the right error. Inputs are built in memory, nearly all by the PSD writer, and the
 * broken ones mostly come from overwriting bytes at fixed offsets. A round trip proves only that
 * writer and reader agree, so the colour mode cases pin the decoding with pixel values written out
 * by hand.
 */
#include "pictures/psd_reader.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "pictures/psd_writer.h"
#include "read_errors.h"

namespace qb {
namespace {

ArgbImage sampleImage() {
    ArgbImage image = makeArgbImage(3, 2);
    image.pixels = {0xFF102030, 0x80FFFFFF, 0x00000000, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000};
    return image;
}

TEST(PsdReader, RgbWithAlphaRoundTripsRawAndPackBits) {
    for (bool packBits : {false, true}) {
        SCOPED_TRACE(packBits ? "PackBits" : "raw");
        ArgbImage decoded = readPsdComposite(writePsdFromArgb(sampleImage(), packBits)).value();
        EXPECT_EQ(decoded.width, 3);
        EXPECT_EQ(decoded.height, 2);
        EXPECT_EQ(decoded.pixels, sampleImage().pixels);
    }
}

TEST(PsdReader, PackBitsRunsLongerThanALiteralDecode) {
    ArgbImage wide = makeArgbImage(300, 1);
    // The 200 equal pixels exceed the 128 bytes one PackBits packet can yield, so their run has to
    // be split. In the other 100 the blue byte counts from 200 to 255 and then from 0 to 43, which
    // gives a stretch without repeats.
    for (int x = 0; x < 300; ++x) wide.pixels[x] = x < 200 ? 0xFF112233 : 0xFF000000 | x;
    EXPECT_EQ(readPsdComposite(writePsdFromArgb(wide, true)).value().pixels, wide.pixels);
}

// `channels` holds one byte plane per channel as the file stores it, so 16-bit samples take two
// bytes and bitmap pixels one bit.
struct ModeCase {
    const char* name;
    PsdLayout layout;
    std::vector<std::vector<uint8_t>> channels;
    std::vector<uint32_t> expected;
};

std::vector<ModeCase> modeCases() {
    // The palette is stored in planes of 256 reds, 256 greens and 256 blues, so one entry is
    // spread over three places 256 bytes apart.
    std::vector<uint8_t> palette(768, 0);
    palette[1] = 0xAA;        // red of entry 1
    palette[256 + 1] = 0xBB;  // green
    palette[512 + 1] = 0xCC;  // blue
    // Bitmap rows fill whole bytes: nine pixels take two, and the top bit of each 0x80 blackens
    // pixels 0 and 8. In the CMYK case 255 means no ink, so the second pixel, with 0 for cyan
    // alone, comes out as full cyan.
    return {
        {"grayscale", {2, 1, 1, 8}, {{0, 200}}, {0xFF000000, 0xFFC8C8C8}},
        {"grayscale with alpha", {2, 1, 1, 8}, {{0, 200}, {255, 0}}, {0xFF000000, 0x00C8C8C8}},
        {"16-bit grayscale keeps the high byte",
         {2, 1, 1, 16},
         {{0x12, 0x34, 0xAB, 0xCD}},
         {0xFF121212, 0xFFABABAB}},
        {"bitmap: set bits are black",
         {9, 1, 0, 1},
         {{0x80, 0x80}},
         {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
          0xFFFFFFFF, 0xFF000000}},
        {"indexed", {2, 1, 2, 8, false, palette}, {{1, 0}}, {0xFFAABBCC, 0xFF000000}},
        {"CMYK stores ink inverted",
         {2, 1, 4, 8},
         {{255, 0}, {255, 255}, {255, 255}, {255, 255}},
         {0xFFFFFFFF, 0xFF00FFFF}},
        {"duotone reads as gray", {1, 1, 8, 8}, {{77}}, {0xFF4D4D4D}},
        {"multichannel shows its first channel", {1, 1, 7, 8}, {{9}, {200}}, {0xFF090909}},
    };
}

TEST(PsdReader, ColourModesAndDepths) {
    // Not const, because each layout is written twice, raw and packed.
    for (auto& c : modeCases()) {
        SCOPED_TRACE(c.name);
        for (bool packBits : {false, true}) {
            c.layout.packBits = packBits;
            ArgbImage decoded = readPsdComposite(writePsd(c.layout, c.channels)).value();
            EXPECT_EQ(decoded.pixels, c.expected);
        }
    }
}

TEST(PsdReader, RejectsWhatItCannotShow) {
    // The patches below rely on the big-endian header, and the one at 38 also on the three
    // length-prefixed sections before the compression field being empty. 0x7530 is 30000, so "too
    // large" claims 900 million pixels.
    const auto valid = writePsdFromArgb(sampleImage(), false);
    const PsdLayout shortPalette{1, 1, 2, 8, false, std::vector<uint8_t>(10)};
    expectReadErrors(
        readPsdComposite,
        {
            {"signature", {'8', 'B', 'P', 'X'}, ErrorCode::NotAPicture, "signature"},
            {"version 2", patched(valid, 4, {0, 2}), ErrorCode::Unsupported, "large-document"},
            {"Lab", patched(valid, 24, {0, 9}), ErrorCode::Unsupported, "Lab"},
            {"32 bits", patched(valid, 22, {0, 32}), ErrorCode::Unsupported, "32-bit"},
            {"no channels", patched(valid, 12, {0, 0}), ErrorCode::Inconsistent, "channels"},
            {"too large", patched(valid, 14, {0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30}),
             ErrorCode::LimitExceeded, "too large"},
            {"zip", patched(valid, 38, {0, 2}), ErrorCode::Unsupported, "zip"},
            {"cut short", cut(valid, 1), ErrorCode::Truncated, "image data"},
            {"short palette", writePsd(shortPalette, {{0}}), ErrorCode::Inconsistent, "palette"},
        });
}

}  // namespace
}  // namespace qb
