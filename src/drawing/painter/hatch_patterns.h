#pragma once

#include <QColor>
#include <QImage>

#include "drawing/enums.h"

namespace qb::drawing {

// The 8 x 8 tile of a hatch style: lines in `foreground` on `background`. Tiles repeat
// in device pixels, whatever the zoom.
QImage hatchImage(FillPatternType pattern, QColor foreground, QColor background);

}  // namespace qb::drawing
