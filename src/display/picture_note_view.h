#pragma once

#include <QSize>
#include <QString>

#include "core/diagnostic.h"
#include "notes/qt/picture_note.h"

namespace qb {

class TImgView32;

// Shows a picture note in `view` as the note display does (PictureNote::shown()).
// Returns the size of the bitmap shown.
QSize showPictureNote(TImgView32& view, const notes::PictureNote& picture);

// The sentence a person reads when the picture of note `noteName` cannot be shown
// because of `failure`.
QString pictureErrorMessage(const QString& noteName, const Diagnostic& failure);

}  // namespace qb
