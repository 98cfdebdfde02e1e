/*
 * Snaps a window to the primary screen's work area once it has moved. Each move of the visible
 * window in its normal state is checked against the stored work area, and a second move follows if
 * the snapped position differs. The work area is read at construction and again when that screen's
 * available geometry changes.
 */
#include "controls/win_magnet_form.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace qb {

QPoint MagnetPosition(QPoint proposed, QSize size, const WorkAreaEdges& w, const MagnetRule& rule) {
    QPoint p = proposed;
    const int d = rule.MagnetDistance;
    auto near = [d](int gap) { return -d < gap && gap < d; };
    if (rule.Magnetic) {
        // All four tests use the proposed position, so an earlier snap can't sway a later one.
        // With distance 8, a gap of 7 snaps and a gap of 8 doesn't.
        const int x0 = proposed.x(), y0 = proposed.y();
        if (near(x0 - w.left)) p.setX(w.left);
        if (near(y0 - w.top)) p.setY(w.top);
        if (near(x0 + size.width() - w.right)) p.setX(w.right - size.width());
        if (near(y0 + size.height() - w.bottom)) p.setY(w.bottom - size.height());
    }
    if (rule.KeepInWorkArea && !rule.KeepInWorkAreaSuspended) {
        // Taken after the snap, so the limits apply to the snapped position.
        const int x1 = p.x(), y1 = p.y();
        if (x1 < w.left) p.setX(w.left);
        if (y1 < w.top) p.setY(w.top);
        if (x1 + size.width() > w.right) p.setX(w.right - size.width());
        if (y1 + size.height() > w.bottom) p.setY(w.bottom - size.height());
    }
    return p;
}

TWinMagnetForm::TWinMagnetForm(QWidget* window) : QObject(window), window_(window) {
    readWorkArea();
    window->installEventFilter(this);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::availableGeometryChanged, this, [this] { readWorkArea(); });
}

void TWinMagnetForm::readWorkArea() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect r = screen->availableGeometry();
    // QRect::right() is the last pixel inside, so the edge is added up instead: left 0 and width
    // 1920 give 1920, not 1919.
    WorkArea = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// The platform moves the window first and tells us afterwards, so a snap is a second
// move; window managers that refuse client moves simply keep the dropped position.
bool TWinMagnetForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Move && !moving_ && window_->isVisible() &&
        window_->windowState() == Qt::WindowNoState) {
        // The frame is measured, not the client area, because move() places a top-level window by
        // its frame.
        const QRect frame = window_->frameGeometry();
        const QPoint snapped = MagnetPosition(frame.topLeft(), frame.size(), WorkArea, rule);
        if (snapped != frame.topLeft()) {
            // move() can deliver its own Move event before it returns; the flag keeps that one
            // from being snapped again.
            moving_ = true;
            window_->move(snapped);
            moving_ = false;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace qb
