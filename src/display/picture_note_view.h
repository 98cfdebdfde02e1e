#pragma once

#include <QSize>
#include <QString>
#include <cstdint>
#include <span>

#include "book/note_record.h"
#include "core/error.h"
#include "core/result.h"

namespace qb {

class TImgView32;

// Shows a doodle note: the view's bitmap becomes 0 × 0, then the content decoded with
// the note's picture format code. Returns the size of the bitmap shown, or the decoder's
// error; the bitmap then stays empty.
Result<QSize> showDoodleNote(TImgView32& view, int imageFormat, std::span<const uint8_t> content);

// Shows an image note: the bitmap becomes a transparent 400 × 400 area, replaced by the
// content decoded as PNG when there is content. Returns the size of the bitmap shown, or
// the decoder's error; the blank area then stays.
Result<QSize> showImageNote(TImgView32& view, std::span<const uint8_t> content);

// The sentence a person reads when the picture of note `noteName` cannot be shown.
QString pictureErrorMessage(const QString& noteName, const Error& error);

// Shows a doodle or image note by its kind, as the note display does; answers as the
// two above.
Result<QSize> showPictureNote(TImgView32& view, const TNoteRecord& note);

}  // namespace qb
