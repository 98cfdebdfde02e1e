#pragma once

#include <QImage>

namespace qb {

// Blurs every channel of a straight-alpha ARGB32 image in place with a Gaussian of
// radius `radius`: weights exp(−2 (i / radius)²) for offsets i = 0 to ⌈radius⌉ − 1 on
// both sides, normalised to sum 1, along rows and then along columns, with edge pixels
// repeated. A radius of 0 or less leaves the image as it is.
void gaussianBlur(QImage& image, double radius);

}  // namespace qb
