#pragma once

#include <cstdint>

namespace qb::notes {

// How notes of a kind are read and shown. This is the one place that tells note kinds
// apart; a new kind of note starts here.
enum class NoteForm {
    Nothing,   // the "other" kind and kinds this reader does not know: no content shown
    RichText,  // a page
    Notebook,  // an overview of the cells of its child notes, on its background picture
    Drawing,   // a block document
    Picture,   // an image (PNG) or a doodle (the picture format its record names)
};

NoteForm noteFormOf(int32_t kind);

}  // namespace qb::notes
