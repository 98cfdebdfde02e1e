/*
 * Shows the hint window: it measures the texts with Qt's fonts, leaves the positions to
 * layoutBalloon and keeps the result in layout_. ShowBalloon fills the fields before it sets
 * geometry, mask and timer, and paintEvent draws from those same fields. Mask and painted outline
 * both come from shapeOf, which keeps them in step. balloonWidth takes the same route without
 * showing anything, so a caller can learn the width before choosing a tail place.
 */
#include "display/balloon.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>

namespace qb {
namespace {

QPoint qPoint(BalloonPoint p) {
    return {p.x, p.y};
}

BalloonPoint textSize(const QFont& font, const QString& text) {
    if (text.isEmpty()) return {};
    // No word-wrap flag is given, so only the text's own line breaks start new lines; the wrapping
    // has to be done beforehand.
    const QRect r = QFontMetrics(font).boundingRect(QRect(0, 0, 100000, 100000),
                                                    Qt::AlignLeft | Qt::AlignTop, text);
    return {r.width(), r.height()};
}

BalloonRect desktopOf(QPoint tip) {
    const QScreen* screen = QGuiApplication::screenAt(tip);
    // A tip outside every screen falls back to the primary one, and without any screen to a
    // 65536-pixel square, so the layout always has bounds.
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect r = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    return {r.left(), r.top(), r.width(), r.height()};
}

QPainterPath shapeOf(const BalloonLayout& l) {
    const BalloonRect& b = l.body;
    QPainterPath body;
    // One less in each direction keeps the outline's last column and row within the body.
    body.addRoundedRect(QRectF(b.left, b.top, b.width - 1, b.height - 1), kBalloonCorner,
                        kBalloonCorner);
    QPainterPath tail;
    tail.moveTo(qPoint(l.tailBase[0]));
    tail.lineTo(qPoint(l.tailTip));
    tail.lineTo(qPoint(l.tailBase[1]));
    tail.closeSubpath();
    // United rather than just added, so that no border line is drawn across the foot of the tail.
    return body.united(tail);
}

QStyle::StandardPixmap pixmapOf(BalloonIcon icon) {
    switch (icon) {
        case BalloonIcon::Error:
            return QStyle::SP_MessageBoxCritical;
        case BalloonIcon::Warning:
            return QStyle::SP_MessageBoxWarning;
        case BalloonIcon::Info:
            break;
    }
    return QStyle::SP_MessageBoxInformation;
}

}  // namespace

TBalloon::TBalloon(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Pixels outside the shape stay see-through, and the smoothed edge can blend with what lies
    // below.
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setFont(QFont("Tahoma", 8));
    hideTimer_.setSingleShot(true);
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
}

QFont TBalloon::titleFont() const {
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

// Expects a title that has been through fittedTitle, and measures with the same two fonts
// paintEvent draws with; a different font there would make the texts overrun the box.
BalloonLayout TBalloon::layOut(const QString& title, const QString& text, QPoint tip,
                               TailPlace place) const {
    return layoutBalloon(textSize(titleFont(), title), textSize(font(), text), {tip.x(), tip.y()},
                         place, desktopOf(tip));
}

// A title wider than the screen would make a window no system can show.
QString TBalloon::fittedTitle(const QString& title, QPoint tip) const {
    const BalloonRect desktop = desktopOf(tip);
    // On a desktop 1920 pixels wide the title is cut at 960.
    return QFontMetrics(titleFont()).elidedText(title, Qt::ElideRight, desktop.width / 2);
}

int TBalloon::balloonWidth(const QString& title, const QString& text, QPoint tip) const {
    return layOut(fittedTitle(title, tip), text, tip, TailPlace::BottomLeft).window.width;
}

void TBalloon::ShowBalloon(const QString& title, const QString& text, QPoint tip, TailPlace place,
                           int seconds, BalloonIcon icon) {
    title_ = fittedTitle(title, tip);
    text_ = text;
    place_ = place;
    icon_ = icon;
    layout_ = layOut(title_, text, tip, place);
    const BalloonRect& w = layout_.window;
    setGeometry(w.left, w.top, w.width, w.height);
    // Cut from layout_, which must therefore be set by now. The window's parts beside the tail
    // then neither show nor take the mouse.
    setMask(QRegion(shapeOf(layout_).toFillPolygon().toPolygon()));
    show();
    // show() does nothing for a balloon that is already visible, so new texts need a repaint of
    // their own.
    update();
    // Starting a running timer restarts it: a balloon shown 3 seconds into an earlier one still
    // gets its full time.
    hideTimer_.start(seconds * 1000);
}

void TBalloon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    p.setBrush(palette().color(QPalette::ToolTipBase));
    p.drawPath(shapeOf(layout_));
    const QIcon icon = style()->standardIcon(pixmapOf(icon_));
    p.drawPixmap(qPoint(layout_.icon), icon.pixmap(16, 16));
    p.setPen(palette().color(QPalette::ToolTipText));
    p.setFont(titleFont());
    const QPoint title = qPoint(layout_.title);
    p.drawText(QRect(title, QSize(width(), height())), Qt::AlignLeft | Qt::AlignTop, title_);
    p.setFont(font());
    const QPoint text = qPoint(layout_.text);
    p.drawText(QRect(text, QSize(width(), height())), Qt::AlignLeft | Qt::AlignTop, text_);
}

}  // namespace qb
