/*
 * Listens to the whole application's events and turns presses of the mouse's Back and Forward
 * buttons inside one window into its two actions, before the child widget under the pointer sees
 * them.
 */
#include "reader/mouse_history_buttons.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace qb {
namespace {

class MouseHistoryButtons : public QObject {
public:
    MouseHistoryButtons(QWidget* window, QAction* back, QAction* forward)
        : QObject(window), window_(window), back_(back), forward_(forward) {
        // Qt removes the filter by itself when this object is deleted along with its parent
        // window.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // A dialog is its own window(), so presses in it pass through untouched.
        if (!widget || widget->window() != window_) return false;
        switch (static_cast<QMouseEvent*>(event)->button()) {
            case Qt::BackButton:
                back_->trigger();
                return true;
            case Qt::ForwardButton:
                forward_->trigger();
                return true;
            default:
                return false;
        }
    }

private:
    QWidget* window_;
    QAction* back_;
    QAction* forward_;
};

}  // namespace

void routeMouseHistoryButtons(QWidget* window, QAction* back, QAction* forward) {
    new MouseHistoryButtons(window, back, forward);
}

}  // namespace qb
