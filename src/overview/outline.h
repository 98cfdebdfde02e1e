#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

namespace qb {

// Draws the one-pixel outline of `r`, its edge pixels included, without antialiasing.
inline void outlineRect(QPainter& painter, const QRect& r, const QColor& color) {
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), color);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), color);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), color);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), color);
}

}  // namespace qb
