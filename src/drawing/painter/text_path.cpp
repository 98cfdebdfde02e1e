#include "drawing/painter/text_path.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QStringList>
#include <mutex>
#include <unordered_map>

#include "drawing/figure.h"

namespace qb::drawing {

namespace {

// Glyphs are laid out at this pixel size and the outline scaled to the em size, so that
// small em sizes (inches) keep their precision.
constexpr int kReferencePixels = 100;

QFont fontOf(const TextBlock& t) {
    QFont font(QString::fromStdU16String(t.FontFamily));
    font.setPixelSize(kReferencePixels);
    // Outlines are scaled afterwards, so grid-fitting would only distort them (and costs
    // most of the time of a text layout).
    font.setHintingPreference(QFont::PreferNoHinting);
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

// Glyph outlines of one line at the reference size, by font and text. Outlines cost far
// more than laying the lines out, and the same texts come back at every repaint.
struct LineOutline {
    QPainterPath path;  // baseline at y = 0
    double advance = 0;
};

class LineOutlineCache {
public:
    LineOutline outline(const QFont& font, const QFontMetricsF& metrics, const QString& line) {
        QString key = font.key() + QChar(0) + line;
        std::lock_guard lock(mutex_);
        auto it = lines_.find(key);
        if (it != lines_.end()) return it->second;
        if (lines_.size() >= kMaxEntries) lines_.clear();
        LineOutline made;
        made.path.addText(QPointF(0, 0), font, line);
        made.advance = metrics.horizontalAdvance(line);
        return lines_.emplace(key, made).first->second;
    }

private:
    static constexpr size_t kMaxEntries = 8192;
    std::mutex mutex_;
    std::unordered_map<QString, LineOutline> lines_;
};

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
    static const QRegularExpression kLineBreak("\r\n|\r|\n");
    for (const QString& line : QString::fromStdU16String(t.Text).split(kLineBreak))
        lines << (layout.wrap ? wrapLine(line, metrics, rect.width()) : QStringList{line});
    double lineHeight = metrics.lineSpacing();
    double total = lineHeight * lines.size();
    double y = rect.top();
    if (layout.vertical == TextAlignType::TextAlignCenter) y = rect.center().y() - total / 2;
    if (layout.vertical == TextAlignType::TextAlignFar) y = rect.bottom() - total;
    QPainterPath path;
    static LineOutlineCache cache;
    for (const QString& line : lines) {
        LineOutline outline = cache.outline(font, metrics, line);
        double x = rect.left();
        if (layout.horizontal == TextAlignType::TextAlignCenter)
            x = rect.center().x() - outline.advance / 2;
        if (layout.horizontal == TextAlignType::TextAlignFar) x = rect.right() - outline.advance;
        path.addPath(outline.path.translated(x, y + metrics.ascent()));
        y += lineHeight;
    }
    return QTransform::fromScale(scale, scale).map(path);
}

}  // namespace qb::drawing
