#include "drawing/painter/text_path.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QStringList>

#include "drawing/figure.h"

namespace qb::drawing {

namespace {

// Glyphs are laid out at this pixel size and the outline scaled to the em size, so that
// small em sizes (inches) keep their precision.
constexpr int kReferencePixels = 100;

QFont fontOf(const TextBlock& t) {
    QFont font(QString::fromStdU16String(t.FontFamily));
    font.setPixelSize(kReferencePixels);
    switch (t.Style) {
        case TextFontStyle::TextFontStyleRegular:
            break;
        case TextFontStyle::TextFontStyleBold:
            font.setBold(true);
            break;
        case TextFontStyle::TextFontStyleItalic:
            font.setItalic(true);
            break;
        case TextFontStyle::TextFontStyleBoldItalic:
            font.setBold(true);
            font.setItalic(true);
            break;
        case TextFontStyle::TextFontStyleUnderline:
            font.setUnderline(true);
            break;
        case TextFontStyle::TextFontStyleStrikeout:
            font.setStrikeOut(true);
            break;
    }
    return font;
}

QStringList wrapLine(const QString& line, const QFontMetricsF& metrics, double width) {
    QStringList out;
    QString current;
    for (const QString& word : line.split(u' ')) {
        QString candidate = current.isEmpty() ? word : current + u' ' + word;
        if (!current.isEmpty() && metrics.horizontalAdvance(candidate) > width) {
            out << current;
            current = word;
        } else {
            current = candidate;
        }
    }
    out << current;
    return out;
}

}  // namespace

QPainterPath textPath(const TextBlock& t) {
    if (t.Text.empty()) return {};
    TextLayout layout = textLayoutOf(t);
    double scale = layout.emSize / kReferencePixels;
    if (!(scale > 0)) return {};
    QRectF rect(QPointF(layout.rect.left / scale, layout.rect.top / scale),
                QPointF(layout.rect.right / scale, layout.rect.bottom / scale));
    QFont font = fontOf(t);
    QFontMetricsF metrics(font);
    QStringList lines;
    for (const QString& line :
         QString::fromStdU16String(t.Text).split(QRegularExpression("\r\n|\r|\n")))
        lines << (layout.wrap ? wrapLine(line, metrics, rect.width()) : QStringList{line});
    double lineHeight = metrics.lineSpacing();
    double total = lineHeight * lines.size();
    double y = rect.top();
    if (layout.vertical == TextAlignType::TextAlignCenter) y = rect.center().y() - total / 2;
    if (layout.vertical == TextAlignType::TextAlignFar) y = rect.bottom() - total;
    QPainterPath path;
    for (const QString& line : lines) {
        double w = metrics.horizontalAdvance(line);
        double x = rect.left();
        if (layout.horizontal == TextAlignType::TextAlignCenter) x = rect.center().x() - w / 2;
        if (layout.horizontal == TextAlignType::TextAlignFar) x = rect.right() - w;
        path.addText(QPointF(x, y + metrics.ascent()), font, line);
        y += lineHeight;
    }
    return QTransform::fromScale(scale, scale).map(path);
}

}  // namespace qb::drawing
