/*
 * Checks the PCX reader against files made by the project's own writer, whole and damaged. Intact
 * files must come back pixel for pixel in each layout. Missing pixel data is filled in rather than
 * refused, while a header that makes no sense is an error.
 */
#include "pictures/pcx_reader.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "pictures/pcx_writer.h"
#include "read_errors.h"

namespace qb {
namespace {

// Runs long enough to need several run bytes, and colours at or above 0xC0 that the
// encoder must escape.
ArgbImage sample(const std::vector<uint32_t>& colors, int width = 70, int height = 3) {
    ArgbImage image = makeArgbImage(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.at(x, y) = colors[(x / 9 + y) % colors.size()];
    return image;
}

TEST(PcxReader, LayoutsRoundTrip) {
    // The list doubles as the palette, and five colours fit even the 16-colour layout, so an exact
    // match is fair to ask of all three.
    const std::vector<uint32_t> colors{0xFF000000, 0xFFC8C0D0, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    struct Case {
        const char* name;
        PcxLayout layout;
    } cases[] = {{"24-bit", PcxLayout::Rgb24},
                 {"256 colours", PcxLayout::Indexed256},
                 {"16 colours in planes", PcxLayout::Ega16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ArgbImage image = sample(colors);
        const ArgbImage decoded = readPcx(writePcx(image, c.layout, colors)).value();
        EXPECT_EQ(decoded.width, 70);
        EXPECT_EQ(decoded.height, 3);
        EXPECT_EQ(decoded.pixels, image.pixels);
    }
}

TEST(PcxReader, EightBitsWithoutAPaletteAreGreyAndAShortRowEndsInZeros) {
    auto data =
        writePcx(sample({0xFF000000, 0xFF0A0A0A}), PcxLayout::Indexed256, {0xFF000000, 0xFF0A0A0A});
    // The palette at the end takes 769 bytes: one marker and 256 entries of three bytes.
    data.resize(data.size() - 769 - 10);  // no palette, the last runs gone
    const ArgbImage decoded = readPcx(data).value();
    EXPECT_EQ(decoded.at(9, 0), 0xFF010101u);  // index 1 read as grey level 1
    // This pixel held index 1, from (69 / 9 + 2) % 2, so black shows that the lost end of the row
    // was read as zeros.
    EXPECT_EQ(decoded.at(69, 2), 0xFF000000u);
}

TEST(PcxReader, RowsBeyondTheDataStayEmpty) {
    ArgbImage tall = makeArgbImage(4, 1000);
    std::fill(tall.pixels.begin(), tall.pixels.end(), 0xFF102030);
    auto data = writePcx(tall, PcxLayout::Rgb24);
    data.resize(128 + 10 * 6);  // ten rows of three two-byte runs
    const ArgbImage decoded = readPcx(data).value();
    EXPECT_EQ(decoded.at(3, 9), 0xFF102030u);
    // Zero includes the alpha: a row that never began is transparent, unlike the missing end of a
    // row, which is opaque black.
    EXPECT_EQ(decoded.at(0, 10), 0u);
    EXPECT_EQ(decoded.at(0, 999), 0u);
}

TEST(PcxReader, RejectsWhatItCannotShow) {
    const auto valid = writePcx(sample({0xFF000000}), PcxLayout::Rgb24);
    expectReadErrors(
        readPcx,
        {
            {"no marker", patched(valid, 0, {0x0B}), ErrorCode::NotAPicture},
            {"unknown encoding", patched(valid, 2, {7}), ErrorCode::Unsupported},
            {"two planes of eight bits", patched(valid, 65, {2}), ErrorCode::Unsupported},
            {"rows too short", patched(valid, 66, {10, 0}), ErrorCode::Inconsistent},
            {"right edge before left", patched(valid, 4, {0x10, 0, 0, 0, 0x05, 0}),
             ErrorCode::Inconsistent},
            {"too large", patched(valid, 8, {0xFF, 0xFF, 0xFF, 0xFF}), ErrorCode::LimitExceeded},
            {"header cut short", cut(valid, valid.size() - 60), ErrorCode::Truncated},
        });
}

}  // namespace
}  // namespace qb
