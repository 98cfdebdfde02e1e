#pragma once

#include <QPainter>
#include <QRect>
#include <QString>

namespace qb {

// Draws `text` on one line, vertically centred in `rect`, cut with an ellipsis at the
// end when too long. Ampersands are plain characters.
void drawElidedLine(QPainter& painter, const QRect& rect, const QString& text);

// Draws `text` word-wrapped into `rect` from its top (a word longer than a line breaks
// anywhere, like an edit control); when it does not fit, the last line that does ends
// with an ellipsis.
void drawWrappedElided(QPainter& painter, const QRect& rect, const QString& text);

}  // namespace qb
