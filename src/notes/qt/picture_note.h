#pragma once

#include <QImage>

#include "book/book.h"
#include "notes/note_read.h"

namespace qb::notes {

// An image or doodle note's picture.
struct PictureNote {
    QImage picture;  // null when the note holds none
    // The image view shows a note without a picture as a transparent 400 × 400 area
    // (an image note) or as nothing (a doodle).
    bool blankWithoutPicture = false;

    // What the image view shows for the note.
    QImage shown() const;
};

// The picture of an image note (always PNG) or a doodle (in the picture format its record
// names) of `book`. Content that is empty or in a format no decoder knows is no picture;
// content that does not decode fails with the decoder's error.
NoteRead<PictureNote> readPictureNote(const Book& book, const TNoteRecord& note);

}  // namespace qb::notes
