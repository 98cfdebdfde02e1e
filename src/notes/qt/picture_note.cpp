/*
 * Reads the picture of an image or doodle note and decides what to show when there is none. The
 * kind is noted in the model before the content is read, so shown() works after a failure as well.
 */
#include "notes/qt/picture_note.h"

#include "book/note_content.h"
#include "core/format_codes.h"
#include "pictures/picture_decoder.h"

namespace qb::notes {
namespace {

constexpr int kBlankImageSide = 400;

}  // namespace

QImage PictureNote::shown() const {
    if (!picture.isNull() || !blankWithoutPicture) return picture;
    QImage blank(kBlankImageSide, kBlankImageSide, QImage::Format_ARGB32);
    blank.fill(0);
    return blank;
}

NoteRead<PictureNote> readPictureNote(const Book& book, const TNoteRecord& note) {
    NoteRead<PictureNote> read;
    const bool image = note.Kind == nkImage;
    read.model.blankWithoutPicture = image;
    Result<SharedBytes> content = readNoteContent(book, note);
    if (!content) {
        static_cast<ReadProblems&>(read) = contentMissing(content.error(), note.NoteId);
        return read;
    }
    // An image note is decoded as PNG whatever its ImageFormat says. A decoder error is stored as
    // the failure, leaving the picture null.
    auto decoded = DecodePicture(image ? kPicturePng : note.ImageFormat, content.value());
    if (!decoded)
        static_cast<ReadProblems&>(read) = contentMissing(decoded.error(), note.NoteId);
    else if (decoded.value())
        read.model.picture = std::move(*decoded.value());
    return read;
}

}  // namespace qb::notes
