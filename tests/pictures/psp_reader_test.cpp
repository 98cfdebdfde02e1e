/*
 * Checks that PSP files decode to one flattened ARGB image and that unreadable ones fail with the
 * right code and detail. Documents are described as layers, turned into bytes by the PSP writer
 * and read back. Damage is done by patching those bytes, so the offsets used depend on the
 * writer's block layout. Compositing is checked against colours worked out by hand.
 */
#include "pictures/psp_reader.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "pictures/psp_writer.h"
#include "read_errors.h"

namespace qb {
namespace {

ArgbImage filled(int width, int height, uint32_t color) {
    ArgbImage image = makeArgbImage(width, height);
    std::fill(image.pixels.begin(), image.pixels.end(), color);
    return image;
}

PspDocument oneLayer(uint16_t compression) {
    PspDocument doc{3, 2, compression, {}, {}};
    ArgbImage image = makeArgbImage(3, 2);
    image.pixels = {0xFF102030, 0x80FFFFFF, 0x00000000, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000};
    doc.layers.push_back({0, 0, image});
    return doc;
}

TEST(PspReader, OneLayerRoundTripsInEveryCompression) {
    for (uint16_t compression : {0, 1, 2}) {
        SCOPED_TRACE(compression);
        PspDocument doc = oneLayer(compression);
        ArgbImage decoded = readPspComposite(writePsp(doc)).value();
        EXPECT_EQ(decoded.width, 3);
        EXPECT_EQ(decoded.height, 2);
        // A fully transparent pixel keeps no colour.
        std::vector<uint32_t> expected = doc.layers[0].image.pixels;
        expected[2] = 0;
        EXPECT_EQ(decoded.pixels, expected);
    }
}

TEST(PspReader, PalettedLayerLooksUpItsColours) {
    // The pixels use the palette entries in reverse order, so a reader that ignored the stored
    // indices 1 and 0 would not pass by luck.
    PspDocument doc{2, 1, 1, {0xFF000000, 0xFF336699}, {}};
    ArgbImage image = makeArgbImage(2, 1);
    image.pixels = {0xFF336699, 0xFF000000};
    doc.layers.push_back({0, 0, image});
    EXPECT_EQ(readPspComposite(writePsp(doc)).value().pixels, image.pixels);
}

TEST(PspReader, CompositesVisibleLayersBottomToTopWithOffsetAndOpacity) {
    PspDocument doc{4, 1, 2, {}, {}};
    doc.layers.push_back({0, 0, filled(4, 1, 0xFF0000FF)});
    // Starting at x = 2 with a width of 5, the layer covers columns 2 to 6, of which the canvas
    // has only 2 and 3.
    doc.layers.push_back({2, 0, filled(5, 1, 0xFFFF0000), 128});         // runs past the right edge
    doc.layers.push_back({0, 0, filled(4, 1, 0xFF00FF00), 255, false});  // hidden
    ArgbImage decoded = readPspComposite(writePsp(doc)).value();
    EXPECT_EQ(decoded.pixels[0], 0xFF0000FFu);
    EXPECT_EQ(decoded.pixels[1], 0xFF0000FFu);
    // Red at opacity 128 over opaque blue leaves 128 (0x80) of red and 255 - 128 = 127 (0x7F) of
    // blue. The hidden green layer on top must add nothing.
    EXPECT_EQ(decoded.pixels[2], 0xFF80007Fu);
    EXPECT_EQ(decoded.pixels[3], 0xFF80007Fu);
}

TEST(PspReader, RejectsWhatItCannotShow) {
    const auto valid = writePsp(oneLayer(0));
    // Comes to 50, where the width is stored. Height follows at +4, compression at +17 and bit
    // depth at +19, all little-endian, so {0x31, 0x75, 0, 0} reads as 30001. The first block
    // header starts at 36, which is why the marker case patches that byte.
    constexpr size_t kImageFields =
        32 + 4 + 10 + 4;  // signature, version, block header, chunk length
    const PspDocument empty{2, 2, 0, {}, {}};
    expectReadErrors(
        readPspComposite,
        {
            {"signature", patched(valid, 0, {'X'}), ErrorCode::NotAPicture, "signature"},
            {"version 3", patched(valid, 32, {3, 0}), ErrorCode::Unsupported, "version 3"},
            {"JPEG", patched(valid, kImageFields + 17, {3, 0}), ErrorCode::Unsupported, "JPEG"},
            {"16 bits", patched(valid, kImageFields + 19, {16, 0}), ErrorCode::Unsupported,
             "16-bit"},
            {"too large", patched(valid, kImageFields, {0x31, 0x75, 0, 0, 0x31, 0x75, 0, 0}),
             ErrorCode::LimitExceeded, "too large"},
            {"block marker", patched(valid, 36, {'X'}), ErrorCode::Inconsistent, "block marker"},
            {"cut short", cut(valid, 1), ErrorCode::Truncated, "block"},
            {"no layers", writePsp(empty), ErrorCode::Unsupported, "no layers"},
        });
}

TEST(PspReader, ErrorsInNestedBlocksNameOffsetsInTheWholeFile) {
    auto data = writePsp(oneLayer(0));
    const uint8_t marker[] = {'~', 'B', 'K', 0};
    // The last marker in the file belongs to a block inside the layer data, so the reader meets it
    // only after descending through the enclosing blocks.
    auto lastChannel =
        std::find_end(data.begin(), data.end(), std::begin(marker), std::end(marker));
    // Must hold before the write below, since the end iterator cannot be dereferenced.
    ASSERT_NE(lastChannel, data.end());
    *lastChannel = 'X';
    auto read = readPspComposite(data);
    ASSERT_FALSE(read.ok()) << "no error";
    // The offset has to count from the start of the file. One counted from the start of the
    // enclosing block would be smaller and fail here.
    EXPECT_EQ(read.error().offset(), lastChannel - data.begin()) << read.error().detail();
}

}  // namespace
}  // namespace qb
