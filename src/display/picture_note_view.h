#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

#include "book/note_record.h"
#include "core/error.h"

namespace qb {

class TImgView32;

// Shows a doodle note: the view's bitmap becomes 0 × 0, then the content decoded with
// the note's picture format code. Returns the decoder's error, if any; the bitmap then
// stays empty.
std::optional<Error> showDoodleNote(TImgView32& view, int imageFormat,
                                    std::span<const uint8_t> content);

// Shows an image note: the bitmap becomes a transparent 400 × 400 area, replaced by the
// content decoded as PNG when there is content. Returns the decoder's error, if any;
// the blank area then stays.
std::optional<Error> showImageNote(TImgView32& view, std::span<const uint8_t> content);

// The sentence a person reads when the picture of note `noteName` cannot be shown.
QString pictureErrorMessage(const QString& noteName, const Error& error);

// Shows a doodle or image note by its kind, as the note display does. Returns the
// message to show the person when its picture cannot be decoded.
std::optional<QString> showPictureNote(TImgView32& view, const TNoteRecord& note);

}  // namespace qb
