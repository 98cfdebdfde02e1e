#include "pictures/pcx_reader.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "pictures/pcx_writer.h"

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
        const ArgbImage decoded = readPcx(writePcx(image, c.layout, colors));
        EXPECT_EQ(decoded.width, 70);
        EXPECT_EQ(decoded.height, 3);
        EXPECT_EQ(decoded.pixels, image.pixels);
    }
}

TEST(PcxReader, EightBitsWithoutAPaletteAreGreyAndShortDataIsBlack) {
    auto data =
        writePcx(sample({0xFF000000, 0xFF0A0A0A}), PcxLayout::Indexed256, {0xFF000000, 0xFF0A0A0A});
    data.resize(data.size() - 769 - 10);  // no palette, the last runs gone
    const ArgbImage decoded = readPcx(data);
    EXPECT_EQ(decoded.at(9, 0), 0xFF010101u);  // index 1 read as grey level 1
    EXPECT_EQ(decoded.at(69, 2), 0xFF000000u);
}

TEST(PcxReader, RejectsWhatItCannotShow) {
    auto valid = writePcx(sample({0xFF000000}), PcxLayout::Rgb24);
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        auto data = valid;
        std::copy(bytes.begin(), bytes.end(), data.begin() + at);
        return data;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        ErrorCode code;
    } cases[] = {
        {"no marker", with(0, {0x0B}), ErrorCode::NotABook},
        {"unknown encoding", with(2, {7}), ErrorCode::Unsupported},
        {"two planes of eight bits", with(65, {2}), ErrorCode::Unsupported},
        {"rows too short", with(66, {10, 0}), ErrorCode::Inconsistent},
        {"right edge before left", with(4, {0x10, 0, 0, 0, 0x05, 0}), ErrorCode::Inconsistent},
        {"too large", with(8, {0xFF, 0xFF, 0xFF, 0xFF}), ErrorCode::LimitExceeded},
        {"header cut short", std::vector<uint8_t>(valid.begin(), valid.begin() + 60),
         ErrorCode::Truncated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            readPcx(c.data);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), c.code) << e.detail();
        }
    }
}

}  // namespace
}  // namespace qb
