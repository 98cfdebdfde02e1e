/*
 * Checks that WMF and EMF pictures are drawn into images of the right size and colours. Samples
 * and metafiles written on the spot go through decodeMetafile, or through the class name lookup,
 * and single pixels of the result are compared. Those comparisons allow some slack, since drawing
 * may smooth edges and shift colours slightly.
 */
#include "pictures/metafile_decoder.h"

#include <gtest/gtest.h>

#include "gui_application.h"
#include "pictures/dib.h"
#include "pictures/metafile_writer.h"
#include "pictures/picture_decoder.h"
#include "pictures/sample_metafiles.h"

namespace qb {
namespace {

using Bytes = std::vector<uint8_t>;

class MetafileDecoder : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so the application exists before anything
    // draws text.
    static void SetUpTestSuite() { ensureGuiApplication(); }
};

// Each channel may differ by at most 15. Alpha counts too, so a transparent pixel does not pass
// for an opaque one of the same colour.
bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 16 && std::abs(a.green() - b.green()) < 16 &&
           std::abs(a.blue() - b.blue()) < 16 && std::abs(a.alpha() - b.alpha()) < 16;
}

// The sample pictures: red on the left, a blue circle on the right, white around it.
void expectSampleColours(const QImage& image) {
    // Takes fractions of the image, so the same points serve every size: 0.25 across is column 24
    // of 96 and column 75 of 300.
    auto at = [&](double x, double y) {
        return image.pixelColor(static_cast<int>(x * image.width()),
                                static_cast<int>(y * image.height()));
    };
    EXPECT_TRUE(near(at(0.25, 0.5), Qt::red)) << at(0.25, 0.5).name().toStdString();
    EXPECT_TRUE(near(at(0.75, 0.5), Qt::blue)) << at(0.75, 0.5).name().toStdString();
    // Both white points lie in corners of the right half, outside the circle.
    EXPECT_TRUE(near(at(0.52, 0.04), Qt::white)) << at(0.52, 0.04).name().toStdString();
    EXPECT_TRUE(near(at(0.98, 0.96), Qt::white)) << at(0.98, 0.96).name().toStdString();
}

TEST_F(MetafileDecoder, DrawsAtTheMetafilesOwnSizeWithItsColours) {
    struct Case {
        const char* name;
        Bytes bytes;
        QSize size;
    } cases[] = {
        {"placeable WMF", sampleWmf(true), QSize(96, 48)},
        {"plain WMF", sampleWmf(false), QSize(1024, 512)},
        {"EMF", sampleEmf(), QSize(96, 48)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = decodeMetafile(c.bytes);
        ASSERT_TRUE(image.ok()) << image.error().detail();
        EXPECT_EQ(image.value().size(), c.size);
        expectSampleColours(image.value());
        auto larger = decodeMetafile(c.bytes, QSize(300, 150));
        ASSERT_TRUE(larger.ok());
        EXPECT_EQ(larger.value().size(), QSize(300, 150));
        expectSampleColours(larger.value());
    }
}

TEST_F(MetafileDecoder, BitmapsAndTextAreDrawn) {
    ArgbImage pixels = makeArgbImage(2, 1);
    pixels.at(0, 0) = 0xFFFF0000;
    pixels.at(1, 0) = 0xFF00FF00;
    WmfWriter w;
    w.setWindow({0, 0, 200, 100});
    // Two pixels stretched over the upper half: red fills columns 0 to 99 and green the rest. The
    // points checked below stay well away from the seam, where the colours may blend.
    w.stretchDib({0, 0, 200, 50}, 2, 1, writeDib(pixels));
    w.createFont(-40, "DejaVu Sans");
    // Objects are numbered in order of creation, so 0 is the font just made; without selecting it
    // the text would not use it.
    w.selectObject(0);
    w.record(0x0102, {1});  // transparent background
    w.textOut({10, 55}, "MMMM");
    // At 96 units to the inch one unit is one pixel, hence the 200 by 100 image.
    auto decoded = decodeMetafile(w.finishPlaceable({0, 0, 200, 100}, 96));
    ASSERT_TRUE(decoded.ok()) << decoded.error().detail();
    const QImage& image = decoded.value();
    ASSERT_EQ(image.size(), QSize(200, 100));
    EXPECT_TRUE(near(image.pixelColor(40, 25), Qt::red));
    EXPECT_TRUE(near(image.pixelColor(160, 25), Qt::green));
    // Counts pixels that are more than half opaque, whatever their colour. A bound of 200 out of
    // 10000 proves that letters were drawn without depending on their exact shapes.
    int dark = 0;
    for (int y = 50; y < 100; ++y)
        for (int x = 0; x < 200; ++x) dark += image.pixelColor(x, y).alpha() > 128;
    EXPECT_GT(dark, 200);
    EXPECT_EQ(image.pixelColor(195, 95).alpha(), 0);  // nothing drawn: transparent
}

TEST_F(MetafileDecoder, BadBytesGiveAClearError) {
    Bytes wmf = sampleWmf(true), emf = sampleEmf();
    struct Case {
        const char* name;
        Bytes bytes;
        ErrorCode code;
    } cases[] = {
        {"garbage", Bytes(64, 0x5A), ErrorCode::NotAPicture},
        {"WMF cut in its header", Bytes(wmf.begin(), wmf.begin() + 30), ErrorCode::Truncated},
        {"EMF cut in its header", Bytes(emf.begin(), emf.begin() + 60), ErrorCode::Truncated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = decodeMetafile(c.bytes);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().code(), c.code) << result.error().detail();
    }
}

TEST_F(MetafileDecoder, TheMetafileClassDecodesBothKinds) {
    for (const Bytes& bytes : {sampleWmf(true), sampleEmf()}) {
        auto image = decodePictureOfClass("TMetafile", bytes);
        ASSERT_TRUE(image.ok()) << image.error().detail();
        expectSampleColours(image.value());
    }
}

}  // namespace
}  // namespace qb
