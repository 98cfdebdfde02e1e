#include "pictures/psd_reader.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "pictures/psd_writer.h"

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
        ArgbImage decoded = readPsdComposite(writePsdFromArgb(sampleImage(), packBits));
        EXPECT_EQ(decoded.width, 3);
        EXPECT_EQ(decoded.height, 2);
        EXPECT_EQ(decoded.pixels, sampleImage().pixels);
    }
}

TEST(PsdReader, PackBitsRunsLongerThanALiteralDecode) {
    ArgbImage wide = makeArgbImage(300, 1);
    for (int x = 0; x < 300; ++x) wide.pixels[x] = x < 200 ? 0xFF112233 : 0xFF000000 | x;
    EXPECT_EQ(readPsdComposite(writePsdFromArgb(wide, true)).pixels, wide.pixels);
}

struct ModeCase {
    const char* name;
    PsdLayout layout;
    std::vector<std::vector<uint8_t>> channels;
    std::vector<uint32_t> expected;
};

std::vector<ModeCase> modeCases() {
    std::vector<uint8_t> palette(768, 0);
    palette[1] = 0xAA;        // red of entry 1
    palette[256 + 1] = 0xBB;  // green
    palette[512 + 1] = 0xCC;  // blue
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
    for (auto& c : modeCases()) {
        SCOPED_TRACE(c.name);
        for (bool packBits : {false, true}) {
            c.layout.packBits = packBits;
            ArgbImage decoded = readPsdComposite(writePsd(c.layout, c.channels));
            EXPECT_EQ(decoded.pixels, c.expected);
        }
    }
}

void expectError(const std::vector<uint8_t>& data, ErrorCode code, const char* inDetail) {
    try {
        readPsdComposite(data);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), code) << e.detail();
        EXPECT_NE(e.detail().find(inDetail), std::string::npos) << e.detail();
    }
}

TEST(PsdReader, RejectsWhatItCannotShow) {
    auto valid = writePsdFromArgb(sampleImage(), false);
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        auto data = valid;
        std::copy(bytes.begin(), bytes.end(), data.begin() + at);
        return data;
    };
    expectError({'8', 'B', 'P', 'X'}, ErrorCode::NotABook, "signature");
    expectError(with(4, {0, 2}), ErrorCode::Unsupported, "large-document");
    expectError(with(24, {0, 9}), ErrorCode::Unsupported, "Lab");
    expectError(with(22, {0, 32}), ErrorCode::Unsupported, "32-bit");
    expectError(with(12, {0, 0}), ErrorCode::Inconsistent, "channels");
    expectError(with(14, {0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30}), ErrorCode::LimitExceeded,
                "too large");
    expectError(with(38, {0, 2}), ErrorCode::Unsupported, "zip");
    expectError(std::vector<uint8_t>(valid.begin(), valid.end() - 1), ErrorCode::Truncated,
                "image data");
    PsdLayout indexed{1, 1, 2, 8, false, std::vector<uint8_t>(10)};
    expectError(writePsd(indexed, {{0}}), ErrorCode::Inconsistent, "palette");
}

}  // namespace
}  // namespace qb
