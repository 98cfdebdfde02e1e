#pragma once

class QAction;
class QWidget;

namespace qb {

// Ctrl+wheel over `view` (an overview, a drawing, a picture) triggers `zoomIn` or
// `zoomOut`, one step a turn, as it does over the page, instead of scrolling the view.
// Lives as long as `view`.
void routeCtrlWheelToZoom(QWidget* view, QAction* zoomIn, QAction* zoomOut);

}  // namespace qb
