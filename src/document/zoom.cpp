/*
 * Steps the zoom by kZoomStep, testing the limit before stepping.
 */
#include "document/zoom.h"

namespace qb {

int increasedZoom(int z) {
    return z < kZoomMax ? z + kZoomStep : z;
}
int decreasedZoom(int z) {
    return z > kZoomMin ? z - kZoomStep : z;
}

}  // namespace qb
