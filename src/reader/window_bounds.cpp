/*
 * Works out where the main window opens and how wide its navigator becomes when shown again.
 * startBounds keeps saved bounds that titleBarOnScreen accepts and otherwise hands a size to
 * centredIn; the bounds exclude the title bar, so both helpers reckon with the strip above them.
 */
#include "reader/window_bounds.h"

#include <algorithm>
#include <cmath>

namespace qb {
namespace {

// Wide enough to grab the title bar and see the window's caption.
constexpr int kMinimumTitleBarOnScreen = 100;

// On a 1920 × 1040 screen at the origin a height of 2000 shrinks to 1010. Centring would put the
// top at 15, so it moves down to 30 and the window ends on the screen's last row.
QRect centredIn(const QRect& screen, QSize size) {
    size = size.boundedTo(screen.size() - QSize(0, kTitleBarAllowance));
    QRect bounds(QPoint(0, 0), size);
    bounds.moveCenter(screen.center());
    bounds.moveTop(std::max(bounds.top(), screen.top() + kTitleBarAllowance));
    return bounds;
}

bool titleBarOnScreen(const QRect& bounds, const QList<QRect>& screens) {
    const QRect titleBar(bounds.left(), bounds.top() - kTitleBarAllowance, bounds.width(),
                         kTitleBarAllowance);
    // A window narrower than 100 pixels must show its whole width. Each screen is tested alone, so
    // 60 pixels on each of two screens are not enough.
    const int needed = std::min(bounds.width(), kMinimumTitleBarOnScreen);
    return std::any_of(screens.begin(), screens.end(), [&](const QRect& screen) {
        const QRect visible = screen.intersected(titleBar);
        return visible.height() == kTitleBarAllowance && visible.width() >= needed;
    });
}

}  // namespace

QRect startBounds(const std::optional<QRect>& saved, const QList<QRect>& screens) {
    if (screens.isEmpty()) return saved.value_or(QRect(0, 0, 800, 600));
    const QRect& primary = screens.front();
    if (!saved) {
        // Two thirds of the area: each side scaled by the square root of 2/3.
        const double side = std::sqrt(2.0 / 3.0);
        return centredIn(primary, QSize(static_cast<int>(primary.width() * side),
                                        static_cast<int>(primary.height() * side)));
    }
    if (titleBarOnScreen(*saved, screens)) return *saved;
    return centredIn(primary, saved->size());
}

// In a window 1200 wide a closed navigator comes back 300 wide; at 19 the quarter is 4, so half is
// used, which is 9.
int shownNavigatorWidth(int navigatorWidth, int windowWidth) {
    if (navigatorWidth > 4) return navigatorWidth;
    const int quarter = windowWidth / 4;
    return quarter < 5 ? windowWidth / 2 : quarter;
}

}  // namespace qb
