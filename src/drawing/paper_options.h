#pragma once

#include "drawing/enums.h"

namespace qb::drawing {

// The paper of a document, sizes in the document's unit.
struct PaperOptions {
    PaperKind Kind = PaperKind::A4;
    PaperOrientation Orientation = PaperOrientation::Portrait;
    double Width = 8.27;
    double Height = 11.69;

    // Loads the preset's portrait size in inches, then turns it when landscape. The
    // caller converts to the document's unit when that is not inches.
    void setKind(PaperKind kind);
    // Swaps Width and Height when the orientation changes; the same value does nothing.
    void setOrientation(PaperOrientation orientation);
};

// Portrait size of a preset in inches. A1 is not given by the format; the ISO size
// (594 x 841 mm) is used.
struct PaperSize {
    double width;
    double height;
};
PaperSize paperPresetInches(PaperKind kind);

}  // namespace qb::drawing
