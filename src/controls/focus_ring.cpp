/*
 * Marks the focused widget of one window with eight thin child widgets, four for each of two
 * nested rings. A change of focus picks the target and moves the event filters from the old
 * target's chain of parents to the new one's. Geometry and colours are then worked out afresh
 * whenever a widget of that chain moves, resizes, shows or hides, or the window's palette changes.
 */
#include "controls/focus_ring.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>

#include "controls/reading_theme.h"

namespace qb {
namespace {

QColor blackOrWhiteOn(const QColor& background) {
    return background.lightnessF() > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

bool watchedEvent(QEvent::Type type) {
    return type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show ||
           type == QEvent::Hide;
}

}  // namespace

FocusRingColors focusRingColors(const QPalette& palette) {
    const QColor outer =
        readableOn(palette.color(QPalette::Highlight), palette.color(QPalette::Window));
    return {outer, blackOrWhiteOn(outer)};
}

FocusRing::FocusRing(QWidget* window) : QObject(window), window_(window) {
    for (QWidget*& line : lines_) {
        line = new QWidget(window);
        line->setObjectName("FocusRingLine");
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The fill uses the line's Window role, which is why place() puts the ring's colour there.
        line->setAutoFillBackground(true);
        line->setFocusPolicy(Qt::NoFocus);
        line->hide();
    }
    window_->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { follow(now); });
}

QWidget* FocusRing::target() const {
    return lines_[4]->isVisible() ? target_.data() : nullptr;
}

void FocusRing::follow(QWidget* focused) {
    if (focused == target_) return;
    // The filters must go before target_ changes, because watchChain() finds the old chain through
    // it.
    watchChain(false);
    // Focus on the window itself or in another window leaves no target, and place() then hides the
    // ring.
    const bool ours = focused && focused != window_ && focused->window() == window_;
    target_ = ours ? focused : nullptr;
    watchChain(true);
    place();
}

// The widget and every parent up to the window: any of them moving moves the widget.
void FocusRing::watchChain(bool watch) {
    // Stops short of the window, whose own filter from the constructor has to stay for palette
    // changes.
    for (QWidget* w = target_; w && w != window_; w = w->parentWidget()) {
        if (watch)
            w->installEventFilter(this);
        else
            w->removeEventFilter(this);
    }
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::PaletteChange) place();
    if (watched != window_ && watchedEvent(event->type())) place();
    return false;
}

// A scroll area whose view reaches its edge (no frame) has the ring around the view.
QRect FocusRing::ringRect() const {
    if (!target_) return {};
    QRect r(target_->mapTo(window_, QPoint(0, 0)), target_->size());
    if (auto* area = qobject_cast<QAbstractScrollArea*>(target_.data())) {
        const QWidget* view = area->viewport();
        // Grown by one pixel, a view that fills its area pushes the ring out: 100 by 50 becomes
        // 102 by 52. With a frame of a pixel or more the grown view still lies within the area,
        // and nothing changes.
        r |= QRect(view->mapTo(window_, QPoint(0, 0)), view->size()).adjusted(-1, -1, 1, 1);
    }
    return r;
}

void FocusRing::place() {
    if (!target_ || !target_->isVisible() || target_->window() != window_) {
        for (QWidget* line : lines_) line->hide();
        return;
    }
    const QRect inner = ringRect();
    colors_ = focusRingColors(window_->palette());
    for (int ring = 0; ring < 2; ++ring) {
        // Ring 0 is the outer one: around an inner rectangle at (10, 10) of 100 by 20 it starts at
        // (9, 9) and measures 102 by 22.
        const QRect e = ring == 0 ? inner.adjusted(-1, -1, 1, 1) : inner;
        const QRect edges[] = {{e.left(), e.top(), e.width(), 1},
                               {e.left(), e.bottom(), e.width(), 1},
                               {e.left(), e.top(), 1, e.height()},
                               {e.right(), e.top(), 1, e.height()}};
        for (int i = 0; i < 4; ++i) {
            QWidget* line = lines_[static_cast<size_t>(ring * 4 + i)];
            QPalette look = line->palette();
            look.setColor(QPalette::Window, ring == 0 ? colors_.outer : colors_.inner);
            line->setPalette(look);
            // A side at the window's edge has its inner line only.
            const QRect shown = edges[i] & window_->rect();
            line->setGeometry(shown);
            line->setVisible(!shown.isEmpty());
            // Raised at each placing, so that siblings added or raised since then don't cover the
            // line.
            line->raise();
        }
    }
}

}  // namespace qb
