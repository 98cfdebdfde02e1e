/*
 * Checks picture dimensions against fixed limits and creates blank pixel buffers, always checking
 * before memory is taken.
 */
#include "pictures/argb_image.h"

#include <string>

#include "core/error.h"
#include "core/limits.h"

namespace qb {

void checkPictureSize(int64_t width, int64_t height, int64_t offset, const char* what) {
    if (width <= 0 || height <= 0)
        throw Error(ErrorCode::Inconsistent, offset,
                    std::string(what) + " has no pixels (" + std::to_string(width) + " × " +
                        std::to_string(height) + ")");
    // The sides are tested first, so the product is computed only for sides already within their
    // limit.
    if (width > limits::kMaxPictureSide || height > limits::kMaxPictureSide ||
        width * height > limits::kMaxPicturePixels)
        throw Error(ErrorCode::LimitExceeded, offset,
                    std::string(what) + " is too large (" + std::to_string(width) + " × " +
                        std::to_string(height) + " pixels)");
}

ArgbImage makeArgbImage(int width, int height) {
    // The offset -1 is passed because this size has no position in a file.
    checkPictureSize(width, height, -1, "the picture");
    ArgbImage image;
    image.width = width;
    image.height = height;
    // Widening before the multiplication keeps the pixel count out of int arithmetic.
    image.pixels.assign(static_cast<size_t>(width) * height, 0);
    return image;
}

}  // namespace qb
