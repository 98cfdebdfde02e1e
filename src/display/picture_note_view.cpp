/*
 * Decodes the picture stored in a note and puts it into an image view, by one path for doodle
 * notes and another for the rest. Both paths replace the bitmap of the previous note before
 * decoding.
 */
#include "display/picture_note_view.h"

#include "display/image_view.h"
#include "pictures/picture_decoder.h"

namespace qb {
namespace {

constexpr int kBlankImageSide = 400;

// A decode that succeeds without an image leaves the bitmap alone, so the size returned is that of
// whatever the caller put there first.
Result<QSize> decodeInto(TImgView32& view, int code, std::span<const uint8_t> content) {
    auto decoded = DecodePicture(code, content);
    if (!decoded) return decoded.error();
    if (decoded.value()) view.SetBitmap(std::move(*decoded.value()));
    return view.Bitmap().size();
}

}  // namespace

Result<QSize> showDoodleNote(TImgView32& view, int imageFormat, std::span<const uint8_t> content) {
    view.SetBitmap(QImage());
    return decodeInto(view, imageFormat, content);
}

Result<QSize> showImageNote(TImgView32& view, std::span<const uint8_t> content) {
    // Content without an image leaves this transparent square, and the answer is 400 by 400.
    QImage blank(kBlankImageSide, kBlankImageSide, QImage::Format_ARGB32);
    blank.fill(0);
    view.SetBitmap(std::move(blank));
    return decodeInto(view, kPicturePng, content);
}

QString pictureErrorMessage(const QString& noteName, const Error& error) {
    return QStringLiteral("The picture of the note \"%1\" cannot be shown: %2.")
        .arg(noteName, QString::fromStdString(error.detail()));
}

Result<QSize> showPictureNote(TImgView32& view, const TNoteRecord& note) {
    return catchError([&] {
        const SharedBytes content = note.ContentStream.load();
        return (note.Kind == nkDoodle ? showDoodleNote(view, note.ImageFormat, content)
                                      : showImageNote(view, content))
            .value();
    });
}

}  // namespace qb
