/*
 * Draws text that may be too long for its rectangle, measuring with the painter's own font and
 * device so the cut matches what is drawn. One function elides a single line; the other lays out
 * wrapped lines one at a time until the height runs out.
 */
#include "overview/elided_text.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <QTextOption>

namespace qb {

void drawElidedLine(QPainter& painter, const QRect& rect, const QString& text) {
    if (rect.width() <= 0 || text.isEmpty()) return;
    const QFontMetrics metrics(painter.font(), painter.device());
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(line, Qt::ElideRight, rect.width()));
}

void drawWrappedElided(QPainter& painter, const QRect& rect, const QString& text) {
    if (rect.width() <= 0 || rect.height() <= 0 || text.isEmpty()) return;
    const QFontMetrics metrics(painter.font(), painter.device());
    QString lines = text;
    // Pairs go first: replacing lone newlines before them would leave a stray carriage return
    // ahead of each separator.
    lines.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    QTextLayout layout(lines, painter.font(), painter.device());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    const int lineHeight = metrics.height();
    int y = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(rect.width());
        const bool lastThatFits = y + 2 * lineHeight > rect.height();
        const int end = line.textStart() + line.textLength();
        if (lastThatFits && end < lines.size()) {
            // Takes all the remaining text; simplified() turns its separators into spaces so that
            // it can run on in one line.
            QString rest = lines.mid(line.textStart()).simplified();
            painter.drawText(QPoint(rect.left(), rect.top() + y + metrics.ascent()),
                             metrics.elidedText(rest, Qt::ElideRight, rect.width()));
            break;
        }
        painter.drawText(QPoint(rect.left(), rect.top() + y + metrics.ascent()),
                         lines.mid(line.textStart(), line.textLength()).trimmed());
        y += lineHeight;
        if (y + lineHeight > rect.height()) break;
    }
    layout.endLayout();
    painter.restore();
}

}  // namespace qb
