/*
 * Checks the two ways into the picture decoders: DecodePicture, which goes by a numeric format
 * code, and decodePictureOfClass, which goes by a class name. Small pictures are encoded by Qt, by
 * the project's writers or byte by byte, then decoded and compared with the original. The two
 * entries treat missing data differently: an empty stream is no picture for the first and an error
 * for the second.
 */
#include "pictures/picture_decoder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>

#include "core/byte_writer.h"
#include "gui_application.h"
#include "pictures/gif_writer.h"
#include "pictures/pcx_writer.h"
#include "pictures/psd_writer.h"
#include "pictures/psp_writer.h"
#include "pictures/sgi_writer.h"

namespace qb {
namespace {

using Bytes = std::vector<uint8_t>;

// One pixel off the centre differs from the rest, so a flipped, shifted or channel-swapped result
// does not pass.
QImage sample() {
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(0xFF3366CC);
    image.setPixel(1, 1, 0xFFFF0000);
    return image;
}

Bytes encodeWithQt(const QImage& image, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Keeps the loss small for JPEG, whose test allows a difference of only 3.
    writer.setQuality(100);
    // A failed write is reported here but does not stop the caller, which goes on with whatever
    // bytes there are.
    EXPECT_TRUE(writer.write(image)) << format << writer.errorString().toStdString();
    return Bytes(data.begin(), data.end());
}

// Two 1 × 1 frames: red, then black; Qt cannot write GIF.
Bytes twoFrameGif() {
    return {'G',  'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,  // screen, 2-colour table
            0xFF, 0,   0,   0,   0,   0,                            // red, black
            ',',  0,   0,   0,   0,   1,   0, 1, 0, 0, 2,    2, 0x44, 0x01, 0,  // frame 1: index 0
            ',',  0,   0,   0,   0,   1,   0, 1, 0, 0, 2,    2, 0x4C, 0x01, 0,  // frame 2: index 1
            ';'};
}

// An uncompressed true-colour Targa of 2 × 1 pixels, stored bottom-up: blue, then green.
Bytes smallTarga() {
    ByteWriter w;
    w.u8(0);
    w.u8(0);
    w.u8(2);
    // Covers the colour map fields and the origin, none of which are needed here; with the fields
    // around it the header comes to 18 bytes.
    w.zeros(9);
    w.u16(2);
    w.u16(1);
    w.u8(24);
    w.u8(0);
    // Each pixel is stored as blue, green, red, so FF 00 00 is blue.
    for (uint8_t b : {0xFF, 0, 0, 0, 0xFF, 0}) w.u8(b);
    w.zeros(8);  // a version 2 footer: no extension, no developer area
    w.string("TRUEVISION-XFILE.");
    // The signature in the footer ends with a zero byte.
    w.u8(0);
    return w.take();
}

Bytes binaryEpsAround(const Bytes& tiff) {
    ByteWriter w;
    w.u32(0xC6D3D0C5);
    w.u32(30);
    w.u32(0);
    w.u32(0);
    w.u32(0);
    // The TIFF follows the 30-byte header directly. The PostScript section has the same offset but
    // no length, so the two do not clash.
    w.u32(30);
    w.u32(static_cast<uint32_t>(tiff.size()));
    w.u16(0xFFFF);
    w.bytes(tiff);
    return w.take();
}

// The same pixels as sample(), in the form the project's own writers take, so that expectSample()
// serves both.
ArgbImage sampleArgb() {
    ArgbImage image = makeArgbImage(4, 3);
    const QImage source = sample();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) image.at(x, y) = source.pixel(x, y);
    return image;
}

class PictureDecoder : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureGuiApplication(); }
};

void expectSample(const QImage& image) {
    // The size comes first, because reading pixel (1, 1) makes no sense in an image too small to
    // have it.
    ASSERT_EQ(image.size(), QSize(4, 3));
    EXPECT_EQ(image.depth(), 32);
    EXPECT_EQ(image.pixel(0, 0), 0xFF3366CCu);
    EXPECT_EQ(image.pixel(1, 1), 0xFFFF0000u);
}

// Only formats that keep pixels exactly are in this table; JPEG and GIF have tests of their own.
TEST_F(PictureDecoder, EveryFormatCodeDecodesToA32BitImage) {
    PspDocument psp{4, 3, 2, {}, {{0, 0, sampleArgb()}}};
    struct Case {
        int code;
        Bytes bytes;
    } cases[] = {
        {kPictureBmp, encodeWithQt(sample(), "bmp")},
        {kPicturePng, encodeWithQt(sample(), "png")},
        {kPicturePsd, writePsdFromArgb(sampleArgb(), true)},
        {kPicturePsp, writePsp(psp)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto result = DecodePicture(c.code, c.bytes);
        ASSERT_TRUE(result.ok()) << result.error().detail();
        // Success alone does not promise an image, so the optional is checked before it is used.
        ASSERT_TRUE(result.value().has_value());
        expectSample(*result.value());
    }
}

TEST_F(PictureDecoder, JpegDecodesCloseToTheOriginal) {
    // One flat colour, so that compression has no edges to blur and a small tolerance is enough.
    QImage big(64, 48, QImage::Format_RGB32);
    big.fill(0xFF3366CC);
    auto result = DecodePicture(kPictureJpeg, encodeWithQt(big, "jpeg"));
    ASSERT_TRUE(result.ok()) << result.error().detail();
    QImage image = *result.value();
    ASSERT_EQ(image.size(), big.size());
    EXPECT_EQ(image.depth(), 32);
    EXPECT_NEAR(qRed(image.pixel(10, 10)), 0x33, 3);
    EXPECT_NEAR(qBlue(image.pixel(10, 10)), 0xCC, 3);
}

TEST_F(PictureDecoder, GifGivesItsFirstFrame) {
    auto result = DecodePicture(kPictureGif, twoFrameGif());
    ASSERT_TRUE(result.ok()) << result.error().detail();
    ASSERT_EQ(result.value()->size(), QSize(1, 1));
    EXPECT_EQ(result.value()->pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(result.value()->depth(), 32);
}

TEST_F(PictureDecoder, GifsOfOurWriterDecodeToTheColourCube) {
    ArgbImage image = makeArgbImage(300, 2);  // more pixels than one run of 9-bit codes
    for (int x = 0; x < 300; ++x) {
        // Both colours use only multiples of 0x33 in each channel, so they lie on the colour cube
        // and must come back exactly. Alternating them keeps the row from packing into a few long
        // codes.
        image.at(x, 0) = 0xFF000000 | (x % 2 ? 0xFF3366 : 0x00CC99);
        image.at(x, 1) = 0xFFFFFFFF;
    }
    auto result = DecodePicture(kPictureGif, writeGif(image));
    ASSERT_TRUE(result.ok()) << result.error().detail();
    const QImage& decoded = *result.value();
    ASSERT_EQ(decoded.size(), QSize(300, 2));
    for (int x : {0, 1, 254, 255, 299}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(decoded.pixel(x, 0), image.at(x, 0));
    }
    EXPECT_EQ(decoded.pixel(299, 1), 0xFFFFFFFFu);
}

// Neither case is an error: the result is ok but holds no image, even though the bytes given with
// the unknown codes are a valid PNG.
TEST_F(PictureDecoder, EmptyStreamsAndUnknownCodesDecodeNothing) {
    Bytes png = encodeWithQt(sample(), "png");
    for (auto [code, bytes] : {std::pair<int, Bytes>{kPicturePng, {}},
                               std::pair<int, Bytes>{104, png}, std::pair<int, Bytes>{0, png}}) {
        SCOPED_TRACE(code);
        auto result = DecodePicture(code, bytes);
        ASSERT_TRUE(result.ok());
        EXPECT_FALSE(result.value().has_value());
    }
}

TEST_F(PictureDecoder, BadBytesGiveAClearError) {
    Bytes png = encodeWithQt(sample(), "png");
    Bytes garbage{1, 2, 3, 4, 5, 6, 7, 8};
    for (auto [code, bytes] :
         {std::pair<int, Bytes>{kPicturePng, garbage}, std::pair<int, Bytes>{kPictureJpeg, png},
          std::pair<int, Bytes>{kPicturePsd, garbage},
          std::pair<int, Bytes>{kPicturePsp, garbage}}) {
        SCOPED_TRACE(code);
        auto result = DecodePicture(code, bytes);
        ASSERT_FALSE(result.ok());
        EXPECT_FALSE(result.error().detail().empty());
    }
    // Half a file still starts like a PNG, but it must give an error and not a partly filled
    // image.
    auto truncated = DecodePicture(kPicturePng, Bytes(png.begin(), png.begin() + png.size() / 2));
    ASSERT_FALSE(truncated.ok());
    EXPECT_NE(truncated.error().detail().find("png picture cannot be decoded"), std::string::npos);
}

TEST_F(PictureDecoder, ClassNamesPickTheirDecoder) {
    // Used twice below, on its own and as the preview inside an EPS file; both must give the same
    // picture.
    Bytes tiff = encodeWithQt(sample(), "tiff");
    struct Case {
        const char* className;
        Bytes bytes;
    } cases[] = {
        {"TBitmap", encodeWithQt(sample(), "bmp")},
        {"TPNGObject", encodeWithQt(sample(), "png")},
        {"TIcon", encodeWithQt(sample(), "ico")},
        {"TTIFFGraphic", tiff},
        {"TPPMGraphic", encodeWithQt(sample().convertToFormat(QImage::Format_RGB32), "ppm")},
        {"TPSDGraphic", writePsdFromArgb(sampleArgb(), false)},
        {"TEPSGraphic", binaryEpsAround(tiff)},
        {"TPCXGraphic", writePcx(sampleArgb(), PcxLayout::Rgb24)},
        {"TSGIGraphic", writeSgi(sampleArgb(), true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        auto result = decodePictureOfClass(c.className, c.bytes);
        ASSERT_TRUE(result.ok()) << result.error().detail();
        expectSample(result.value());
    }
    // The Targa and GIF bytes are written by hand and show other pictures, so they are checked
    // apart from the table.
    auto targa = decodePictureOfClass("TTargaGraphic", smallTarga());
    ASSERT_TRUE(targa.ok()) << targa.error().detail();
    EXPECT_EQ(targa.value().pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(targa.value().pixel(1, 0), 0xFF00FF00u);
    auto gif = decodePictureOfClass("TGIFImage", twoFrameGif());
    ASSERT_TRUE(gif.ok());
    EXPECT_EQ(gif.value().pixel(0, 0), 0xFFFF0000u);
}

// Each failure must name its own cause, so the cases match a part of the message and not just the
// lack of a result.
TEST_F(PictureDecoder, ClassesWithoutADecoderSaySo) {
    Bytes some{1, 2, 3};
    struct Case {
        const char* className;
        Bytes bytes;
        const char* inDetail;
    } cases[] = {
        {"TMetafile", some, "not a metafile"},
        {"TPCDGraphic", some, "Photo CD pictures are not supported"},
        {"TEPSGraphic", Bytes{'%', '!', 'P', 'S'}, "no preview"},
        {"TFancyGraphic", some, "no decoder knows the picture class 'TFancyGraphic'"},
        {"TPNGObject", Bytes{}, "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        auto result = decodePictureOfClass(c.className, c.bytes);
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().detail().find(c.inDetail), std::string::npos)
            << result.error().detail();
    }
}

}  // namespace
}  // namespace qb
