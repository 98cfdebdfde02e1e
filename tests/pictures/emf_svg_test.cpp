/*
 * Checks the conversion of enhanced metafiles to SVG text, from a good sample through cut and
 * patched copies of it to the header test that recognises the format. Damage after whole records
 * still gives a picture, while a broken header or record size gives an error.
 */
#include "pictures/emf_svg.h"

#include <gtest/gtest.h>

#include "pictures/sample_metafiles.h"
#include "read_errors.h"

namespace qb {
namespace {

using Bytes = std::vector<uint8_t>;

// Length of the end-of-file record that closes an enhanced metafile.
constexpr size_t kEofSize = 20;

TEST(EmfSvg, ConvertsAtTheFramesSize) {
    EmfSvg emf = convertEmfToSvg(sampleEmf());
    EXPECT_EQ(emf.width, 96);
    EXPECT_EQ(emf.height, 48);
    EXPECT_NE(emf.svg.find("<svg"), std::string::npos);
    EXPECT_NE(emf.svg.find("#FF0000"), std::string::npos) << emf.svg;
    EXPECT_NE(emf.svg.find("ellipse"), std::string::npos) << emf.svg;
}

TEST(EmfSvg, ACutFileShowsItsWholeRecords) {
    // Without the end-of-file record and half of the ellipse.
    EmfSvg emf = convertEmfToSvg(cut(sampleEmf(), kEofSize + 12));
    EXPECT_NE(emf.svg.find("#FF0000"), std::string::npos) << emf.svg;
    EXPECT_EQ(emf.svg.find("ellipse"), std::string::npos) << emf.svg;
}

TEST(EmfSvg, DamageThatCannotBeConvertedSaysWhy) {
    Bytes emf = sampleEmf();
    // The sample's header takes 88 bytes; four bytes into the record after it lies that record's
    // size.
    const size_t firstRecord = 88;
    expectReadErrors(
        [](std::span<const uint8_t> data) {
            // Turns a thrown error into a result that the shared checker can compare. The empty
            // image only stands for success, as the SVG is not looked at.
            return catchError([&] {
                convertEmfToSvg(data);
                return ArgbImage{};
            });
        },
        {
            {"garbage", Bytes(100, 'x'), ErrorCode::NotAPicture, "not an enhanced metafile"},
            {"cut in the header", cut(emf, emf.size() - 60), ErrorCode::Truncated},
            {"a record of six bytes", patched(emf, firstRecord + 4, {6, 0, 0, 0}),
             ErrorCode::Inconsistent, "impossible size"},
            {"a frame too large", patched(emf, 32, {0xFF, 0xFF, 0xFF, 0x7F}),
             ErrorCode::LimitExceeded},
        });
}

TEST(EmfSvg, SniffsTheHeader) {
    EXPECT_TRUE(looksLikeEmf(sampleEmf()));
    // Only ten bytes are left, so recognising the format must not need the whole header.
    EXPECT_TRUE(looksLikeEmf(cut(sampleEmf(), sampleEmf().size() - 10)));
    EXPECT_FALSE(looksLikeEmf(sampleWmf(false)));
}

}  // namespace
}  // namespace qb
