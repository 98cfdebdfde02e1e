/*
 * Works out scaled font sizes and the next zoom step up or down.
 */
#include "display/zoom.h"

namespace qb {

int ZoomedFontSize(double size, int zoomPercent) {
    // Size 12 at 150 percent gives 18; size 3 at 50 percent gives 1.5, raised to 4.
    double product = size * zoomPercent / 100.0;
    if (product <= 4) product = 4;
    return static_cast<int>(product);
}

int increasedZoom(int z) {
    return z < kZoomMax ? z + kZoomStep : z;
}
int decreasedZoom(int z) {
    return z > kZoomMin ? z - kZoomStep : z;
}

}  // namespace qb
