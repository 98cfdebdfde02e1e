/*
 * Keeps Width and Height in step with the paper's kind and orientation.
 */
#include "drawing/paper_options.h"

#include <utility>

namespace qb::drawing {

PaperSize paperPresetInches(PaperKind kind) {
    switch (kind) {
        case PaperKind::A1:
            return {23.39, 33.11};
        case PaperKind::A2:
            return {16.54, 23.39};
        case PaperKind::A3:
            return {11.69, 16.54};
        case PaperKind::A4:
            return {8.27, 11.69};
        case PaperKind::Custom:
            return {5, 6};
    }
    return {8.27, 11.69};
}

void PaperOptions::setKind(PaperKind kind) {
    Kind = kind;
    PaperSize size = paperPresetInches(kind);
    Width = size.width;
    Height = size.height;
    // Presets are portrait, so landscape has to be applied again: A4 becomes 11.69 wide and 8.27
    // high.
    if (Orientation == PaperOrientation::Landscape) std::swap(Width, Height);
}

void PaperOptions::setOrientation(PaperOrientation orientation) {
    // Without this return, setting the same orientation twice would turn the sheet back.
    if (orientation == Orientation) return;
    Orientation = orientation;
    std::swap(Width, Height);
}

}  // namespace qb::drawing
