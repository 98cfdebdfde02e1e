#include "controls/windows_color.h"
#include "core/color_ref.h"

namespace qb {
namespace {

constexpr uint32_t kSystemColorFlag = 0x80000000u;

QPalette::ColorRole roleOfSystemColor(uint32_t index) {
    switch (index) {
        case 5:
            return QPalette::Base;  // window
        case 8:
            return QPalette::Text;  // window text
        case 13:
            return QPalette::Highlight;  // highlight
        case 14:
            return QPalette::HighlightedText;  // highlight text
        case 15:
            return QPalette::Button;  // button face
        case 16:
            return QPalette::Dark;  // button shadow
        case 17:
            return QPalette::PlaceholderText;  // grey text
        case 18:
            return QPalette::ButtonText;  // button text
        case 20:
            return QPalette::Light;  // button highlight
        case 23:
            return QPalette::ToolTipText;  // info text
        case 24:
            return QPalette::ToolTipBase;  // info background
        default:
            return QPalette::NoRole;
    }
}

}  // namespace

QColor windowsColor(int32_t value, const QPalette& palette) {
    const auto bits = static_cast<uint32_t>(value);
    if (bits & kSystemColorFlag) {
        QPalette::ColorRole role = roleOfSystemColor(bits & 0xFF);
        return role == QPalette::NoRole ? QColor(Qt::black) : palette.color(role);
    }
    const RgbBytes c = unpackColorRef(bits);
    return QColor(c.red, c.green, c.blue);
}

}  // namespace qb
