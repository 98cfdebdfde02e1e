#include "display/picture_note_view.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <QScrollBar>

#include "display/image_view.h"
#include "overview/qt_app.h"
#include "pictures/picture_decoder.h"

namespace qb {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes encoded(const QImage& image, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return Bytes(data.begin(), data.end());
}

QImage filled(int width, int height, QRgb color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

class PictureNoteView : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        view = std::make_unique<TImgView32>();
        view->resize(300, 200);
        view->show();
    }
    std::unique_ptr<TImgView32> view;
};

TEST_F(PictureNoteView, DoodleWithAnUnknownFormatShowsNothing) {
    view->SetBitmap(filled(10, 10, 0xFF000000));
    EXPECT_FALSE(showDoodleNote(*view, 104, encoded(filled(5, 5, 0xFFFF0000), "png")));
    EXPECT_TRUE(view->Bitmap().isNull());
}

TEST_F(PictureNoteView, LargeJpegDoodleShowsOneToOneWithScrollBars) {
    EXPECT_FALSE(
        showDoodleNote(*view, kPictureJpeg, encoded(filled(800, 600, 0xFF3366CC), "jpeg")));
    EXPECT_EQ(view->Bitmap().size(), QSize(800, 600));
    const QSize port = view->viewport()->size();
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 800 - port.width());
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 600 - port.height());
    view->horizontalScrollBar()->setValue(40);
    EXPECT_EQ(view->bitmapOrigin(), QPoint(-40, 0));
}

TEST_F(PictureNoteView, SmallPictureIsCentredWithoutScrolling) {
    EXPECT_FALSE(showDoodleNote(*view, kPicturePng, encoded(filled(20, 10, 0xFF00FF00), "png")));
    const QSize port = view->viewport()->size();
    EXPECT_EQ(view->bitmapOrigin(), QPoint((port.width() - 20) / 2, (port.height() - 10) / 2));
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
}

TEST_F(PictureNoteView, ImageNoteWithoutContentIsABlankTransparentArea) {
    EXPECT_FALSE(showImageNote(*view, {}));
    ASSERT_EQ(view->Bitmap().size(), QSize(400, 400));
    EXPECT_EQ(view->Bitmap().pixel(200, 200), 0u);
    EXPECT_FALSE(showImageNote(*view, encoded(filled(30, 40, 0xFF123456), "png")));
    EXPECT_EQ(view->Bitmap().size(), QSize(30, 40));
}

TEST_F(PictureNoteView, UndecodablePicturesReportAndKeepWhatTheViewHeld) {
    Bytes garbage{1, 2, 3, 4};
    auto imageError = showImageNote(*view, garbage);
    ASSERT_TRUE(imageError);
    EXPECT_EQ(view->Bitmap().size(), QSize(400, 400));
    auto doodleError = showDoodleNote(*view, kPicturePsd, garbage);
    ASSERT_TRUE(doodleError);
    EXPECT_TRUE(view->Bitmap().isNull());
    EXPECT_EQ(pictureErrorMessage("Sketch", *doodleError),
              QString("The picture of the note \"Sketch\" cannot be shown: ") +
                  QString::fromStdString(doodleError->detail()) + ".");
}

TEST_F(PictureNoteView, TheNoteKindDecidesHowItsPictureShows) {
    TNoteRecord note;
    note.Name = u"Scan";
    note.Kind = nkDoodle;
    note.ImageFormat = kPictureBmp;
    note.ContentStream = encoded(filled(7, 5, 0xFF0000FF), "bmp");
    EXPECT_FALSE(showPictureNote(*view, note));
    EXPECT_EQ(view->Bitmap().size(), QSize(7, 5));
    note.Kind = nkImage;  // image notes are always PNG
    auto message = showPictureNote(*view, note);
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->startsWith("The picture of the note \"Scan\" cannot be shown: "));
    EXPECT_EQ(view->Bitmap().size(), QSize(400, 400));
}

}  // namespace
}  // namespace qb
