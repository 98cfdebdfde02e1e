#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

namespace qb {

// Paints a result's hit rows with the query's words in bold, so that a person sees why
// the row is there; note rows and other columns are painted as usual.
class SnippetDelegate : public QStyledItemDelegate {
public:
    // `snippetColumn` is the column hit rows show their snippet in.
    SnippetDelegate(int snippetColumn, QObject* parent);

    void setWords(QStringList words) { words_ = std::move(words); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    int snippetColumn_;
    QStringList words_;
};

}  // namespace qb
