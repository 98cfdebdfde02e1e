#pragma once

#include <QImage>

namespace qb {

// The annotation markers' two image lists, drawn by the program: ImageListAnnotations
// holds 16 × 16 icons, ImageListAnnotationsSmall icons 10 pixels high. Indices 0-9 are
// closed notes in ten colours, 10-19 the same notes open.
inline constexpr int kAnnotationIconCount = 20;

// The icon at `index`; a null image for an index outside the list.
QImage ImageListAnnotations(int index);
QImage ImageListAnnotationsSmall(int index);

}  // namespace qb
