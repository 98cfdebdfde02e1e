/*
 * Draws a command's picture as strokes and filled triangles in one ink and packs it into a QIcon
 * at two sizes. The painter is set up once, with scale, pen and empty brush, and the drawing
 * functions rely on that state: they work in grid units and take their colour from the pen. One
 * switch maps the command to its shapes.
 */
#include "reader/command_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace qb {
namespace {

// Every picture is drawn on a 16 × 16 grid and scaled to the pixmap's size.
constexpr qreal kGrid = 16;

// `left` is the left edge whichever way the triangle points; it is 6 units wide and 10 high.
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
    // The painter's brush is empty, so the fill takes the pen's colour.
    p.fillPath(path, p.pen().color());
}

void bar(QPainter& p, qreal x1, qreal y1, qreal x2, qreal y2) {
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// An arrow from `from` to `to` (vertical), with its head at `to`.
void arrow(QPainter& p, qreal from, qreal to) {
    bar(p, 8, from, 8, to);
    // The head's two ends lie 4 units behind the tip, on the side the shaft comes from: an arrow
    // from 14 to 5 has them at 9, one from 2 to 11 at 7.
    const qreal back = to < from ? to + 4 : to - 4;
    p.drawPolyline(QPolygonF({{4, back}, {8, to}, {12, back}}));
}

void chevrons(QPainter& p, bool up) {
    // The tips are at 3 and 8 going up, with the ends at 7 and 12, and at 8 and 13 going down,
    // with the ends at 4 and 9.
    for (qreal tip : {up ? 3.0 : 8.0, up ? 8.0 : 13.0}) {
        const qreal back = up ? tip + 4 : tip - 4;
        p.drawPolyline(QPolygonF({{3, back}, {8, tip}, {13, back}}));
    }
}

void magnifier(QPainter& p, CommandIcon kind) {
    p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    bar(p, 10, 10, 14.5, 14.5);
    // Two strokes make an equals sign for the normal size. The other kinds share the minus below,
    // which ZoomIn crosses to make a plus.
    if (kind == CommandIcon::ZoomNormal) {
        bar(p, 4.5, 5.5, 8.5, 5.5);
        bar(p, 4.5, 7.5, 8.5, 7.5);
        return;
    }
    bar(p, 4.5, 6.5, 8.5, 6.5);
    if (kind == CommandIcon::ZoomIn) bar(p, 6.5, 4.5, 6.5, 8.5);
}

// A horizontal arrow with a shaft, its head at the left (back) or the right.
void historyArrow(QPainter& p, bool forward) {
    bar(p, 2.5, 8, 13.5, 8);
    const qreal tip = forward ? 13.5 : 2.5, back = forward ? 8.5 : 7.5;
    p.drawPolyline(QPolygonF({{back, 3}, {tip, 8}, {back, 13}}));
}

void draw(QPainter& p, CommandIcon kind) {
    switch (kind) {
        case CommandIcon::Back:
        case CommandIcon::Forward:
            historyArrow(p, kind == CommandIcon::Forward);
            return;
        case CommandIcon::FirstNote:
            // The bar at 3 and the triangle from 5 to 11 are mirrored by LastNote, whose bar
            // stands at 13.
            bar(p, 3, 3, 3, 13);
            triangle(p, false, 5);
            return;
        case CommandIcon::PreviousNote:
            triangle(p, false, 5);
            return;
        case CommandIcon::NextNote:
            triangle(p, true, 5);
            return;
        case CommandIcon::LastNote:
            triangle(p, true, 5);
            bar(p, 13, 3, 13, 13);
            return;
        case CommandIcon::TopOfPage:
            bar(p, 3, 2.5, 13, 2.5);
            arrow(p, 14, 5);
            return;
        case CommandIcon::BottomOfPage:
            arrow(p, 2, 11);
            bar(p, 3, 13.5, 13, 13.5);
            return;
        case CommandIcon::PageUp:
            chevrons(p, true);
            return;
        case CommandIcon::PageDown:
            chevrons(p, false);
            return;
        default:
            // The zoom kinds end up here. So would a new CommandIcon without a case of its own,
            // drawn as a magnifier with a minus.
            magnifier(p, kind);
    }
}

QPixmap drawn(CommandIcon kind, const QColor& ink, int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // kGrid is a qreal, so the division keeps fractions for sides that are not multiples of 16.
    // The pen scales too: 1.6 units are 3.2 pixels at side 32.
    p.scale(side / kGrid, side / kGrid);
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    draw(p, kind);
    return pixmap;
}

}  // namespace

QIcon commandIcon(CommandIcon kind, const QColor& ink) {
    QIcon icon;
    // With both sizes at hand, QIcon need not enlarge the small picture on a high-resolution
    // screen.
    for (int side : {16, 32}) icon.addPixmap(drawn(kind, ink, side));
    return icon;
}

}  // namespace qb
