#include "display/picture_note_view.h"

#include "display/image_view.h"

namespace qb {

QSize showPictureNote(TImgView32& view, const notes::PictureNote& picture) {
    view.SetBitmap(picture.shown());
    return view.Bitmap().size();
}

QString pictureErrorMessage(const QString& noteName, const Diagnostic& failure) {
    return QStringLiteral("The picture of the note \"%1\" cannot be shown: %2.")
        .arg(noteName, QString::fromStdString(failure.message));
}

}  // namespace qb
