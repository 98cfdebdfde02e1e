#pragma once

#include <QTreeView>
#include <functional>
#include <vector>

#include "reader/search_results_model.h"
#include "reader/snippet_delegate.h"
#include "search/search_hit.h"

namespace qb {

// The result list `vstSearch`: note rows with their hit rows beneath. A header click on
// "Name" or "Ranking" sorts by it (again: the other way); rows sort among their siblings,
// so hits stay under their note.
class TSearchResultsView : public QTreeView {
    Q_OBJECT
public:
    using Column = SearchResultsModel::Column;
    static constexpr int kNum = SearchResultsModel::kNum;
    static constexpr int kName = SearchResultsModel::kName;
    static constexpr int kRanking = SearchResultsModel::kRanking;

    explicit TSearchResultsView(QWidget* parent = nullptr);

    // The navigator's icon of an image index.
    void setIconLookup(SearchResultsModel::IconLookup icon) {
        rows_.setIconLookup(std::move(icon));
    }

    void clear() { rows_.clear(); }
    // The query's words, shown in bold in the hit rows' snippets.
    void setMarkedWords(const QStringList& words);
    // Appends rows without sorting; sortRows() orders them.
    void addRows(std::vector<search::SearchRow> rows) { rows_.addRows(std::move(rows)); }
    void sortRows() { rows_.sort(sortColumn_, sortOrder_); }
    int noteRowCount() const { return rows_.rowCount(); }
    // The row'th row under parent (a note row when parent is invalid), in column column.
    QModelIndex row(int row, const QModelIndex& parent = {}, int column = kNum) const {
        return rows_.index(row, column, parent);
    }
    int sortColumnIndex() const { return sortColumn_; }
    Qt::SortOrder sortDirection() const { return sortOrder_; }

    search::SearchHitRecord recordOf(const QModelIndex& index) const {
        return rows_.recordOf(index);
    }

    void vstSearchHeaderClick(int column, Qt::MouseButton button);

signals:
    // A row became the focused row.
    void vstSearchFocusChanged(const QModelIndex& row);

private:
    SearchResultsModel rows_;
    SnippetDelegate* snippets_;
    int sortColumn_ = kRanking;
    Qt::SortOrder sortOrder_ = Qt::DescendingOrder;
};

}  // namespace qb
