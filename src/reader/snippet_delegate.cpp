/*
 * Draws a hit's snippet piece by piece, switching between the plain and the bold font where
 * snippetMarks() finds a query word. The style still draws the rest of the cell, so selection and
 * borders look as in other rows. Cells that are not snippets, or an empty word list, go to the
 * base class.
 */
#include "reader/snippet_delegate.h"

#include <QApplication>
#include <QPainter>

#include "reader/snippet_marks.h"

namespace qb {

SnippetDelegate::SnippetDelegate(int snippetColumn, QObject* parent)
    : QStyledItemDelegate(parent), snippetColumn_(snippetColumn) {}

void SnippetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const bool hitRow = index.parent().isValid() && index.column() == snippetColumn_;
    if (!hitRow || words_.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    // With its text removed, the item is drawn by the style as background and frame only;
    // otherwise the plain text would show beneath the pieces drawn below.
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    const bool selected = item.state & QStyle::State_Selected;
    // The view uses the same painter for other cells, so clip, pen and font are restored at the
    // end.
    painter->save();
    painter->setClipRect(area);
    painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    QFont bold = item.font;
    bold.setBold(true);
    int x = area.left() + 2;
    // Draws one piece at x and moves x on by its width in that font, as bold is usually wider.
    // Empty pieces and those starting past the right edge are skipped.
    auto draw = [&](qsizetype from, qsizetype length, const QFont& font) {
        if (length <= 0 || x > area.right()) return;
        const QString piece = text.mid(from, length);
        painter->setFont(font);
        painter->drawText(QRect(x, area.top(), area.right() - x, area.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, piece);
        x += QFontMetrics(font).horizontalAdvance(piece);
    };
    qsizetype at = 0;
    // Relies on marks being in order and not overlapping. For "the old book" with the mark (4, 3)
    // it draws "the " plain, "old" bold and, after the loop, " book" plain.
    for (const auto& [start, length] : snippetMarks(text, words_)) {
        draw(at, start - at, item.font);
        draw(start, length, bold);
        at = start + length;
    }
    draw(at, text.size() - at, item.font);
    painter->restore();
}

}  // namespace qb
