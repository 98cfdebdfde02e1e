/*
 * Checks that the TIFF preview of a binary EPS file is found through the offset and length in its
 * header, and that files without a usable preview are refused with a fitting error code.
 */
#include "pictures/eps_preview.h"

#include <gtest/gtest.h>

#include "core/byte_writer.h"
#include "core/error.h"

namespace qb {
namespace {

// Builds the 30-byte header, seven 32-bit fields and one of 16 bits, then pads to total. The
// offset and length are written unchecked, so a test can make them point outside the data.
std::vector<uint8_t> binaryEps(uint32_t tiffOffset, uint32_t tiffLength, size_t total) {
    ByteWriter w;
    w.u32(0xC6D3D0C5);
    w.u32(30);  // PostScript
    w.u32(0);
    w.u32(0);  // no metafile
    w.u32(0);
    w.u32(tiffOffset);
    w.u32(tiffLength);
    w.u16(0xFFFF);
    while (w.size() < total) w.u8(static_cast<uint8_t>(w.size()));
    return w.take();
}

TEST(EpsPreview, FindsTheTiffSection) {
    auto data = binaryEps(40, 5, 50);
    auto preview = findEpsTiffPreview(data).value();
    ASSERT_EQ(preview.size(), 5u);
    // The preview is a view into the input, not a copy, so the input must outlive it.
    EXPECT_EQ(preview.data(), data.data() + 40);
}

TEST(EpsPreview, RefusesPlainPostScriptMissingAndOutlyingPreviews) {
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        ErrorCode code;
    };
    std::string ps = "%!PS-Adobe-3.0 EPSF-3.0\n";
    // A zero offset and length mean no preview, which is Unsupported. A section that leaves the
    // file is Truncated: 40 + 20 = 60 runs past 50 bytes.
    Case cases[] = {
        {"plain PostScript", std::vector<uint8_t>(ps.begin(), ps.end()), ErrorCode::Unsupported},
        {"no TIFF preview", binaryEps(0, 0, 40), ErrorCode::Unsupported},
        {"preview past the end", binaryEps(40, 20, 50), ErrorCode::Truncated},
        {"offset past the end", binaryEps(4000, 1, 50), ErrorCode::Truncated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto preview = findEpsTiffPreview(c.data);
        ASSERT_FALSE(preview.ok()) << "no error";
        EXPECT_EQ(preview.error().code(), c.code) << preview.error().detail();
    }
}

}  // namespace
}  // namespace qb
