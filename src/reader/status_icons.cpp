/*
 * Paints the status bar's pictures as vector shapes and packs them into a QIcon. statusIcon asks
 * drawn for one pixmap per size; drawn prepares a painter, scaled to grid units and carrying the
 * ink in its pen, and draw picks the shapes for the kind. The shape helpers work in grid units and
 * take colour and line width from that painter, so they need its scale and pen set first.
 */
#include "reader/status_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace qb {
namespace {

// Every picture is drawn on a 16 × 16 grid and scaled to the pixmap's size.
constexpr qreal kGrid = 16;

// Fills a triangle 6 units wide and 10 high, centred on y = 8, with its left edge at `left`. The
// colour comes from the pen because the painter's brush is switched off.
void triangle(QPainter& p, bool right, qreal left) {
    QPainterPath path;
    if (right) {
        path.moveTo(left, 3);
        path.lineTo(left + 6, 8);
        path.lineTo(left, 13);
    } else {
        path.moveTo(left + 6, 3);
        path.lineTo(left, 8);
        path.lineTo(left + 6, 13);
    }
    path.closeSubpath();
    p.fillPath(path, p.pen().color());
}

void bar(QPainter& p, qreal x1, qreal y1, qreal x2, qreal y2) {
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// An arrow from `from` to `to` (vertical), with its head at `to`.
void arrow(QPainter& p, qreal from, qreal to) {
    bar(p, 8, from, 8, to);
    // The head's wings lie 4 units behind the tip, on the side the shaft comes from: an arrow from
    // 14 to 5 has them at 9, one from 2 to 11 at 7.
    const qreal back = to < from ? to + 4 : to - 4;
    p.drawPolyline(QPolygonF({{4, back}, {8, to}, {12, back}}));
}

void chevrons(QPainter& p, bool up) {
    // Upward tips at 3 and 8 put the wings at 7 and 12; downward tips at 8 and 13 put them at 4
    // and 9. Either way the pair stays within the grid.
    for (qreal tip : {up ? 3.0 : 8.0, up ? 8.0 : 13.0}) {
        const qreal back = up ? tip + 4 : tip - 4;
        p.drawPolyline(QPolygonF({{3, back}, {8, tip}, {13, back}}));
    }
}

void magnifier(QPainter& p, StatusIcon kind) {
    p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    bar(p, 10, 10, 14.5, 14.5);
    if (kind == StatusIcon::ZoomNormal) {
        bar(p, 4.5, 5.5, 8.5, 5.5);
        bar(p, 4.5, 7.5, 8.5, 7.5);
        return;
    }
    // The horizontal bar alone is the minus sign; ZoomIn crosses it with a vertical one to make a
    // plus.
    bar(p, 4.5, 6.5, 8.5, 6.5);
    if (kind == StatusIcon::ZoomIn) bar(p, 6.5, 4.5, 6.5, 8.5);
}

void draw(QPainter& p, StatusIcon kind) {
    switch (kind) {
        case StatusIcon::FirstNote:
            bar(p, 3, 3, 3, 13);
            triangle(p, false, 5);
            return;
        case StatusIcon::PreviousNote:
            triangle(p, false, 5);
            return;
        case StatusIcon::NextNote:
            triangle(p, true, 5);
            return;
        case StatusIcon::LastNote:
            triangle(p, true, 5);
            bar(p, 13, 3, 13, 13);
            return;
        case StatusIcon::TopOfPage:
            bar(p, 3, 2.5, 13, 2.5);
            arrow(p, 14, 5);
            return;
        case StatusIcon::BottomOfPage:
            arrow(p, 2, 11);
            bar(p, 3, 13.5, 13, 13.5);
            return;
        case StatusIcon::PageUp:
            chevrons(p, true);
            return;
        case StatusIcon::PageDown:
            chevrons(p, false);
            return;
        // The three zoom kinds share this branch, and a new kind without a case of its own would
        // be drawn as a magnifier too.
        default:
            magnifier(p, kind);
    }
}

QPixmap drawn(StatusIcon kind, const QColor& ink, int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on one unit is side / 16 pixels, so the 1.6 pen comes out 1.6 pixels wide at size
    // 16 and 3.2 at size 32.
    p.scale(side / kGrid, side / kGrid);
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    draw(p, kind);
    return pixmap;
}

}  // namespace

QIcon statusIcon(StatusIcon kind, const QColor& ink) {
    QIcon icon;
    for (int side : {16, 32}) icon.addPixmap(drawn(kind, ink, side));
    return icon;
}

}  // namespace qb
