#pragma once

#include <QImage>

#include "overview/mindscape_cell.h"

namespace qb {

// The margin around a cell that its shadow bitmap covers on every side.
inline constexpr int kShadowMargin = 25;

// Builds the blurred shadow of a cell of `cell`'s size and colour: a bitmap 50 pixels
// larger than the cell both ways, the cell's rectangle in the shadow colour (FF010101
// for colour 0) at (25, 25), then blurred with the cell's ShadowBlur radius.
// A colour whose red, green and blue are all 0 casts no shadow at all.
// Returns a premultiplied image, ready to be blended with the shadow's opacity, or a
// null image for a cell too large (or too small) to cast one.
QImage buildCellShadow(const TmmObjectBase& cell);

}  // namespace qb
