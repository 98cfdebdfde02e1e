#include "overview/cell_shadow.h"

#include "core/limits.h"
#include "overview/gaussian_blur.h"

namespace qb {

QImage buildCellShadow(const TmmObjectBase& cell) {
    const int64_t width = int64_t{cell.Width} + 2 * kShadowMargin;
    const int64_t height = int64_t{cell.Height} + 2 * kShadowMargin;
    if (cell.Width <= 0 || cell.Height <= 0 || width * height > limits::kMaxPicturePixels)
        return {};
    QImage shadow(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
    if (shadow.isNull()) return {};
    shadow.fill(0);
    const uint32_t color = cell.ShadowColor == 0 ? 0xFF010101 : cell.ShadowColor;
    // Pixels without red, green and blue count as background and vanish, so a pure
    // black (or fully blank) colour leaves the shadow empty.
    if ((color & 0x00FFFFFF) != 0) {
        for (int y = 0; y < cell.Height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(shadow.scanLine(y + kShadowMargin));
            std::fill(row + kShadowMargin, row + kShadowMargin + cell.Width, color);
        }
    }
    gaussianBlur(shadow, cell.ShadowBlur);
    return shadow.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace qb
