#pragma once

#include "drawing/enums.h"

namespace qb::drawing {

// Device pixels per inch of the screen; `Pixel` documents are measured in these.
inline constexpr double kScreenDpi = 96.0;

// Length of one unit in inches. `Centimeter` documents store millimetres: the unit only
// changes how rulers are labelled.
double inchesPerUnit(UnitType unit);

// The factor that turns a length in `from` into a length in `to`.
inline double unitRatio(UnitType from, UnitType to) {
    return inchesPerUnit(from) / inchesPerUnit(to);
}

// Converted lengths keep the 32-bit float precision the format computes them in.
inline double convertLength(double value, double ratio) {
    return static_cast<float>(value * ratio);
}

}  // namespace qb::drawing
