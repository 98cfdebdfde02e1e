/*
 * Encodes small pictures in memory, stores them in a note record, reads the note back and shows it
 * in an image view, then checks the bitmap, its origin and the scroll bars. The fixture's show
 * runs that whole path. It shows the model even when reading failed and reports the failure
 * afterwards, so a test can check both the error and what the view is left with.
 */
#include "display/picture_note_view.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <QScrollBar>

#include "core/format_codes.h"
#include "core/result.h"
#include "display/image_view.h"
#include "qt_test_app.h"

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

notes::NoteRead<notes::PictureNote> readPicture(int32_t kind, int format, Bytes content) {
    Book book;
    TNoteRecord& note = book.notes.append(nullptr)->record;
    note.Kind = kind;
    note.ImageFormat = format;
    note.ContentStream = std::move(content);
    return notes::readPictureNote(book, note);
}

class PictureNoteView : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_unique<TImgView32>();
        // Scroll ranges and centring depend on the viewport, so the view gets a fixed size and is
        // shown before any picture.
        view->resize(300, 200);
        view->show();
    }
    // Reads a doodle or image note and shows it; the size shown, or the failure.
    Result<QSize> show(int32_t kind, int format, Bytes content) {
        notes::NoteRead<notes::PictureNote> read = readPicture(kind, format, std::move(content));
        const QSize shown = showPictureNote(*view, read.model);
        if (read.failure)
            return Error(read.failure->code, read.failure->offset, read.failure->message);
        return shown;
    }
    Result<QSize> showDoodleNote(int format, Bytes content) {
        return show(nkDoodle, format, std::move(content));
    }
    Result<QSize> showImageNote(Bytes content) { return show(nkImage, 0, std::move(content)); }

    std::unique_ptr<TImgView32> view;
};

TEST_F(PictureNoteView, DoodleWithAnUnknownFormatShowsNothing) {
    // A bitmap is set first, so that the null bitmap at the end proves the view was cleared.
    view->SetBitmap(filled(10, 10, 0xFF000000));
    // The bytes are a valid PNG, but format 104 is not recognised. That counts as an empty picture
    // of size 0 by 0, not as a failure.
    EXPECT_EQ(showDoodleNote(104, encoded(filled(5, 5, 0xFFFF0000), "png")).value(), QSize(0, 0));
    EXPECT_TRUE(view->Bitmap().isNull());
}

TEST_F(PictureNoteView, LargeJpegDoodleShowsOneToOneWithScrollBars) {
    EXPECT_TRUE(showDoodleNote(kPictureJpeg, encoded(filled(800, 600, 0xFF3366CC), "jpeg")));
    EXPECT_EQ(view->Bitmap().size(), QSize(800, 600));
    const QSize port = view->viewport()->size();
    // At one to one the range is the part that does not fit: a viewport 280 wide would leave 520
    // of the 800 pixels to scroll.
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 800 - port.width());
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 600 - port.height());
    view->horizontalScrollBar()->setValue(40);
    // Scrolling right by 40 moves the picture's left edge 40 pixels out of the viewport.
    EXPECT_EQ(view->bitmapOrigin(), QPoint(-40, 0));
}

TEST_F(PictureNoteView, SmallPictureIsCentredWithoutScrolling) {
    EXPECT_TRUE(showDoodleNote(kPicturePng, encoded(filled(20, 10, 0xFF00FF00), "png")));
    const QSize port = view->viewport()->size();
    EXPECT_EQ(view->bitmapOrigin(), QPoint((port.width() - 20) / 2, (port.height() - 10) / 2));
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
}

TEST_F(PictureNoteView, ImageNoteWithoutContentIsABlankTransparentArea) {
    // Empty content is no failure for an image note; it gives a 400 by 400 area whose pixels are
    // 0, fully transparent.
    EXPECT_EQ(showImageNote({}).value(), QSize(400, 400));
    ASSERT_EQ(view->Bitmap().size(), QSize(400, 400));
    EXPECT_EQ(view->Bitmap().pixel(200, 200), 0u);
    EXPECT_EQ(showImageNote(encoded(filled(30, 40, 0xFF123456), "png")).value(), QSize(30, 40));
    EXPECT_EQ(view->Bitmap().size(), QSize(30, 40));
}

TEST_F(PictureNoteView, UndecodablePicturesReportAndKeepWhatTheViewHeld) {
    Bytes garbage{1, 2, 3, 4};
    auto imageError = showImageNote(garbage);
    ASSERT_FALSE(imageError);
    // An image note that cannot be decoded leaves the blank 400 by 400 area, while the failed
    // doodle below leaves no bitmap at all.
    EXPECT_EQ(view->Bitmap().size(), QSize(400, 400));
    auto doodleError = showDoodleNote(kPicturePsd, garbage);
    ASSERT_FALSE(doodleError);
    EXPECT_TRUE(view->Bitmap().isNull());
    const Diagnostic failure{doodleError.error().code(), doodleError.error().detail()};
    EXPECT_EQ(pictureErrorMessage("Sketch", failure),
              QString("The picture of the note \"Sketch\" cannot be shown: ") +
                  QString::fromStdString(doodleError.error().detail()) + ".");
}

TEST_F(PictureNoteView, TheNoteKindDecidesHowItsPictureShows) {
    const Bytes bmp = encoded(filled(7, 5, 0xFF0000FF), "bmp");
    EXPECT_EQ(show(nkDoodle, kPictureBmp, bmp).value(), QSize(7, 5));
    // image notes are always PNG
    auto shown = show(nkImage, kPictureBmp, bmp);
    EXPECT_FALSE(shown) << "BMP bytes are not a PNG";
    EXPECT_EQ(view->Bitmap().size(), QSize(400, 400));
}

}  // namespace
}  // namespace qb
