/*
 * Gives the length of a unit in inches, the common measure through which unitRatio converts one
 * unit into another.
 */
#include "drawing/units.h"

namespace qb::drawing {

double inchesPerUnit(UnitType unit) {
    switch (unit) {
        case UnitType::Inch:
            return 1.0;
        case UnitType::Pt:
            return 1.0 / 72.0;
        case UnitType::Pixel:
            return 1.0 / kScreenDpi;
        case UnitType::Millimeter:
        case UnitType::Centimeter:
            return 1.0 / 25.4;
    }
    // A value outside the enumerators counts as an inch.
    return 1.0;
}

}  // namespace qb::drawing
