#pragma once

#include <QList>
#include <QRect>
#include <optional>

namespace qb {

// The height kept free above the window's client area for the title bar the window
// manager adds.
inline constexpr int kTitleBarAllowance = 30;

// Where the main window opens, as client-area geometry, given the available areas of
// the screens (the primary one first). Without saved bounds: about two thirds of the
// primary screen's available area, centred. Saved bounds are kept while their title
// bar lies on a screen; otherwise they move, shrunk to fit if need be, to the centre of
// the primary screen.
QRect startBounds(const std::optional<QRect>& saved, const QList<QRect>& screens);

// The width the navigator gets when it is shown again: the width it had, unless it was
// left 4 pixels wide or less (dragged shut), which gives a quarter of the window's
// width, or half of it in a window too narrow for a quarter of 5 pixels.
int shownNavigatorWidth(int navigatorWidth, int windowWidth);

}  // namespace qb
