#pragma once

class QAction;
class QWidget;

namespace qb {

// The mouse's Back and Forward buttons, pressed anywhere in `window` (the page, the
// navigator, an overview), trigger `back` and `forward`. Child views that take every
// press for themselves would otherwise swallow them. Lives as long as `window`.
void routeMouseHistoryButtons(QWidget* window, QAction* back, QAction* forward);

}  // namespace qb
