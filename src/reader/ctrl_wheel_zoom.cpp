/*
 * Filters the view's events and turns a wheel turn with Ctrl held into a trigger of one of two
 * actions.
 */
#include "reader/ctrl_wheel_zoom.h"

#include <QAction>
#include <QWheelEvent>
#include <QWidget>

namespace qb {
namespace {

class CtrlWheelZoom : public QObject {
public:
    CtrlWheelZoom(QWidget* view, QAction* zoomIn, QAction* zoomOut)
        : QObject(view), zoomIn_(zoomIn), zoomOut_(zoomOut) {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier)) return false;
        const int delta = wheel->angleDelta().y();
        // Only the sign counts, not the size of the turn. A purely sideways turn triggers nothing
        // but is still kept from the view.
        if (delta != 0) (delta > 0 ? zoomIn_ : zoomOut_)->trigger();
        return true;
    }

private:
    QAction* zoomIn_;
    QAction* zoomOut_;
};

}  // namespace

void routeCtrlWheelToZoom(QWidget* view, QAction* zoomIn, QAction* zoomOut) {
    // The view is the parent and deletes the filter; the actions are not owned and must last as
    // long as the view receives wheel events.
    new CtrlWheelZoom(view, zoomIn, zoomOut);
}

}  // namespace qb
