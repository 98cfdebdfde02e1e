/*
 * Runs an annotation marker: a stored record fills the title, the icon index, the pop-up's size
 * and its note, and the mouse then drives two separate states. A click toggles open_ and the
 * pop-up, while hovering toggles hot_, the outline and the balloon. The hover state is shared by
 * all markers through one Hover object: a mouse move makes a marker current and starts the timer,
 * whose ticks poll the cursor until it has left. leaveHot undoes this, whether called from a tick,
 * a drag outside or another marker taking over.
 */
#include "display/karu_rv_annotate.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "display/balloon_rules.h"
#include "drawing/text_compare.h"
#include "richtext/control_properties.h"
#include "richtext/text_export.h"

namespace qb {
namespace {

constexpr int kHoverInterval = 125;

// One timer serves every marker: only one can be under the mouse.
struct Hover {
    std::unique_ptr<QTimer> timer;
    // Counts live markers: the first creates the timer and the last destroys it, so the timer does
    // not linger in this static object.
    int markers = 0;
    QPointer<TKaruRVAnnotate> current;
    std::function<QWidget*()> widgetUnderCursor = [] {
        return QApplication::widgetAt(QCursor::pos());
    };
};

Hover& hover() {
    static Hover h;
    return h;
}

}  // namespace

TKaruRVAnnotate::TKaruRVAnnotate(QWidget* parent)
    : QWidget(parent),
      popup_(std::make_unique<TPopupRVE>(nullptr)),
      balloon_(std::make_unique<TBalloon>()) {
    resize(10, 16);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    if (hover().markers++ == 0) {
        hover().timer = std::make_unique<QTimer>();
        hover().timer->setInterval(kHoverInterval);
        QObject::connect(hover().timer.get(), &QTimer::timeout, &TKaruRVAnnotate::hoverTick);
    }
    // textEdited reports typing only, so the setText call in setTitleCaption does not come back
    // through this slot.
    connect(&popup_->titleEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { titleCaption_ = text; });
    // A close request while the pop-up is open takes the same path as a click, so its size is
    // remembered and open_ stays in step.
    connect(popup_.get(), &TPopupRVE::closeRequested, this, &TKaruRVAnnotate::Click);
    connect(&popup_->editor(), &TkaruRichView::rvJump, this, &TKaruRVAnnotate::rvJump);
}

TKaruRVAnnotate::~TKaruRVAnnotate() {
    if (hover().current == this) hover().current = nullptr;
    if (--hover().markers == 0) hover().timer.reset();
}

TKaruRVAnnotate* TKaruRVAnnotate::hotMarker() {
    return hover().current;
}
const QTimer* TKaruRVAnnotate::hoverTimer() {
    return hover().timer.get();
}
void TKaruRVAnnotate::hoverTick() {
    if (hover().current) hover().current->pollHover();
}
void TKaruRVAnnotate::setWidgetUnderCursor(std::function<QWidget*()> finder) {
    hover().widgetUnderCursor = std::move(finder);
}

void TKaruRVAnnotate::applyStoredProperties(const streaming::Object& record,
                                            const rich::BridgeOptions& options) {
    for (const auto& p : record.properties) {
        if (drawing::sameTextAscii(p.path, "TitleCaption") && p.value.isString())
            setTitleCaption(QString::fromStdU16String(p.value.toText()));
        else if (drawing::sameTextAscii(p.path, "ImageIndexOpen") && p.value.isInteger())
            ImageIndexOpen = static_cast<int>(p.value.integer);
        else if (drawing::sameTextAscii(p.path, "LastWidth") && p.value.isInteger())
            LastWidth = static_cast<int>(p.value.integer);
        else if (drawing::sameTextAscii(p.path, "LastHeight") && p.value.isInteger())
            LastHeight = static_cast<int>(p.value.integer);
        else if (drawing::sameTextAscii(p.path, "KaruRVAnnotate") &&
                 p.value.type == streaming::ValueType::Binary) {
            const rich::RichPage note = rich::loadControlPage(p.value.toBinary());
            // The plain text is kept apart from the pop-up's document; the balloon reads only this
            // copy.
            noteText_ = rich::annotationText(note.document);
            popup_->editor().setPageDocument(rich::buildTextDocument(note, options));
        }
    }
}

void TKaruRVAnnotate::setTitleCaption(const QString& caption) {
    titleCaption_ = caption;
    popup_->titleEdit().setText(caption);
}

void TKaruRVAnnotate::setImageLists(ImageList first, ImageList second) {
    lists_[0] = std::move(first);
    lists_[1] = std::move(second);
    update();
}

void TKaruRVAnnotate::Click() {
    if (open_) {
        // The size is taken before hiding and used again at the next opening, in place of the
        // stored or default one.
        LastWidth = popup_->width();
        LastHeight = popup_->height();
        popup_->hide();
        open_ = false;
    } else {
        popup_->resize(LastWidth, LastHeight);
        popup_->move(mapToGlobal(QPoint(0, height())));
        popup_->show();
        open_ = true;
    }
    update();
}

void TKaruRVAnnotate::paintMarker(QPainter& painter, QPoint origin) const {
    // A marker 16 high uses lists_[0], any other height lists_[1]. With ImageIndexOpen at 3, the
    // closed marker asks for icon 3 and the open one for icon 13.
    const ImageList& list = lists_[markerImageList(height())];
    if (list) {
        const QImage icon = list(markerImageIndex(ImageIndexOpen, open_));
        if (!icon.isNull()) painter.drawImage(origin, icon);
    }
    if (hot_) {
        painter.save();
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so both
        // shrink by 1: a 10 × 16 marker draws 9 × 15 and stays inside itself.
        painter.drawRect(QRect(origin, size()).adjusted(0, 0, -1, -1));
        painter.restore();
    }
}

void TKaruRVAnnotate::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintMarker(painter, {});
}

void TKaruRVAnnotate::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the marker and released outside does not toggle the pop-up.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Click();
}

void TKaruRVAnnotate::mouseMoveEvent(QMouseEvent* event) {
    // While a button is held the marker keeps receiving moves from outside its bounds, so leaving
    // is noticed here without waiting for a tick.
    if (event->buttons() != Qt::NoButton && !rect().contains(event->position().toPoint())) {
        leaveHot();
        return;
    }
    if (hover().current == this || hover().widgetUnderCursor() != this) return;
    // The former marker lets go first: its leaveHot stops the shared timer, which therefore has to
    // be started after it.
    if (hover().current) hover().current->leaveHot();
    hover().current = this;
    enterHot();
    hover().timer->start();
}

void TKaruRVAnnotate::enterHot() {
    if (!isEnabled() || hot_) return;
    hot_ = true;
    emit mouseEntered();
    // No balloon appears while the pop-up already shows the note.
    if (!open_) showBalloon();
    update();
}

void TKaruRVAnnotate::showBalloon() {
    const QString title = titleCaption_.isEmpty() ? popup_->windowTitle() : titleCaption_;
    const QString text = QString::fromStdU16String(balloonText(noteText_));
    const QPoint tip = mapToGlobal(QPoint(4, 4));
    // The balloon is measured before it is shown, because the tail's side depends on its width.
    const TailPlace place = markerTailPlace(tip.x(), balloon_->balloonWidth(title, text, tip));
    balloon_->ShowBalloon(title, text, tip, place, kBalloonSeconds);
}

void TKaruRVAnnotate::pollHover() {
    if (hover().widgetUnderCursor() != this) leaveHot();
}

void TKaruRVAnnotate::leaveHot() {
    // The shared state is released before the hot_ test, so it is cleared even for a marker that
    // never became hot.
    if (hover().current == this) hover().current = nullptr;
    if (hover().timer) hover().timer->stop();
    if (!hot_) return;
    hot_ = false;
    emit mouseLeft();
    balloon_->hide();
    update();
}

}  // namespace qb
