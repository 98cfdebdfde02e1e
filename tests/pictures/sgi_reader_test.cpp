/*
 * Checks SGI decoding, both verbatim and run-length, for grey, grey with alpha, RGB and RGBA
 * channels. The 8-bit files come from the SGI writer, while 16-bit ones are put together by hand.
 * The error cases start from a run-length file, because only that form has the row tables that two
 * of them damage.
 */
#include "pictures/sgi_reader.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "pictures/big_endian.h"
#include "pictures/sgi_writer.h"
#include "read_errors.h"

namespace qb {
namespace {

ArgbImage sample() {
    // Two components change with every pixel and two stay constant along a row, which suits
    // literal and repeated runs alike. The value y * 80 differs per row, so rows returned in the
    // wrong order are noticed.
    ArgbImage image = makeArgbImage(200, 3);  // rows longer than one literal run
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 200; ++x) image.at(x, y) = argb(255 - x, x, y * 80, 7);
    return image;
}

TEST(SgiReader, RgbaRoundTripsVerbatimAndRunLength) {
    for (bool runLength : {false, true}) {
        SCOPED_TRACE(runLength);
        const ArgbImage decoded = readSgi(writeSgi(sample(), runLength)).value();
        EXPECT_EQ(decoded.width, 200);
        EXPECT_EQ(decoded.height, 3);
        EXPECT_EQ(decoded.pixels, sample().pixels);
    }
}

// A verbatim file of `channels` channels, 16 bits each, 2 × 1 pixels.
std::vector<uint8_t> sixteenBit(int channels) {
    ByteWriter w;
    big_endian::putU16(w, 474);
    w.u8(0);
    w.u8(2);
    big_endian::putU16(w, 3);
    big_endian::putU16(w, 2);
    big_endian::putU16(w, 1);
    big_endian::putU16(w, static_cast<uint16_t>(channels));
    // The header always fills 512 bytes; channel data starts right after it, one whole channel
    // after another.
    w.zeros(512 - w.size());
    for (int c = 0; c < channels; ++c)
        for (uint16_t v : {uint16_t(0x1234), uint16_t(0xABCD)})
            big_endian::putU16(w, static_cast<uint16_t>(v + c * 0x100));
    // Each channel adds 0x100, which raises the high byte by one: 0x1234, 0x1334, 0x1434. Only
    // high bytes survive, so three channels give 0xFF121314, and with two the second becomes
    // alpha, 0x13121212.
    return w.take();
}

TEST(SgiReader, GreyAndSixteenBitChannels) {
    EXPECT_EQ(readSgi(sixteenBit(1)).value().pixels,
              (std::vector<uint32_t>{0xFF121212, 0xFFABABAB}));
    EXPECT_EQ(readSgi(sixteenBit(2)).value().pixels,
              (std::vector<uint32_t>{0x13121212, 0xACABABAB}));
    EXPECT_EQ(readSgi(sixteenBit(3)).value().pixels,
              (std::vector<uint32_t>{0xFF121314, 0xFFABACAD}));
}

TEST(SgiReader, RejectsWhatItCannotShow) {
    // With 3 rows and 4 channels, the offset and length tables take 3 * 4 * 4 * 2 = 96 bytes and
    // end at 608. Keeping 600 bytes therefore cuts into the tables, and the patch at 512 sends the
    // first row far outside the file.
    const auto valid = writeSgi(sample(), true);
    // These cases give no detail text, so only the error code is decided here.
    expectReadErrors(
        readSgi,
        {
            {"no magic", patched(valid, 0, {0, 0}), ErrorCode::NotAPicture},
            {"colour map", patched(valid, 104, {0, 0, 0, 3}), ErrorCode::Unsupported},
            {"five channels", patched(valid, 10, {0, 5}), ErrorCode::Unsupported},
            {"storage 2", patched(valid, 2, {2}), ErrorCode::Inconsistent},
            {"row outside the file", patched(valid, 512, {0x7F, 0, 0, 0}), ErrorCode::Truncated},
            {"tables cut short", cut(valid, valid.size() - 600), ErrorCode::Truncated},
            {"no pixels", patched(valid, 6, {0, 0}), ErrorCode::Inconsistent},
        });
}

}  // namespace
}  // namespace qb
