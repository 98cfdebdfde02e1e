#include "controls/windows_color.h"
#include "core/system_colors.h"

namespace qb {

QColor windowsColor(int32_t value) {
    const std::optional<RgbBytes> c = resolveColorValue(static_cast<uint32_t>(value));
    return c ? QColor(c->red, c->green, c->blue) : QColor(Qt::black);
}

}  // namespace qb
