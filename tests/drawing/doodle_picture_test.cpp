#include "drawing/doodle_picture.h"

#include <gtest/gtest.h>

#include "core/byte_writer.h"
#include "core/error.h"

namespace qb::drawing {
namespace {

TEST(DoodlePicture, PixelsRoundTripInRowOrder) {
    DoodlePicture p{2, 1, {0xFF112233, 0x80445566}};
    auto bytes = writeDoodlePicture(p);
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(bytes[8], 0x33);   // blue first
    EXPECT_EQ(bytes[11], 0xFF);  // alpha last
    DoodlePicture back = readDoodlePicture(bytes).value();
    EXPECT_EQ(back.width, 2);
    EXPECT_EQ(back.pixels, p.pixels);
}

TEST(DoodlePicture, DamagedPayloadsAreRefused) {
    struct Case {
        int32_t w;
        int32_t h;
        size_t pixelBytes;
        ErrorCode code;
        int64_t offset;
    };
    const Case cases[] = {
        {2, 2, 12, ErrorCode::Truncated, 8},
        {-1, 2, 0, ErrorCode::Inconsistent, 0},
        {1 << 20, 1 << 20, 0, ErrorCode::LimitExceeded, 0},
        {1 << 20, 200, 0, ErrorCode::Truncated, 8},
    };
    for (const auto& c : cases) {
        ByteWriter w;
        w.i32(c.w);
        w.i32(c.h);
        w.zeros(c.pixelBytes);
        auto read = readDoodlePicture(w.data());
        ASSERT_FALSE(read.ok()) << c.w;
        EXPECT_EQ(read.error().code(), c.code) << c.w;
        EXPECT_EQ(read.error().offset(), c.offset) << c.w;
    }
}

TEST(DoodlePicture, CentringAndPlacement) {
    // A 1000 x 800 doodle at Scale 1 in a 400 x 300 frame opens on its centre pixel.
    DoodlePlacement scroll = centreOn(500, 400, 1, 400, 300);
    EXPECT_EQ(scroll.x, 300);
    EXPECT_EQ(scroll.y, 250);
    DoodlePlacement at = placePicture(1000, 800, 0, true, scroll, 400, 300);
    EXPECT_EQ(at.x, -300);
    EXPECT_EQ(at.y, -250);
    // A doodle smaller than its frame is centred whatever the scroll offset.
    DoodlePlacement small = placePicture(100, 50, 0, true, {40, 40}, 400, 300);
    EXPECT_EQ(small.x, 150);
    EXPECT_EQ(small.y, 125);
    // Without centring it follows the offset.
    DoodlePlacement free = placePicture(100, 50, 0, false, {40, 40}, 400, 300);
    EXPECT_EQ(free.x, -40);
    // Mixed: fits across, not down.
    DoodlePlacement mixed = placePicture(100, 500, 10, true, {0, 30}, 400, 300);
    EXPECT_EQ(mixed.x, 150);
    EXPECT_EQ(mixed.y, -20);
}

}  // namespace
}  // namespace qb::drawing
