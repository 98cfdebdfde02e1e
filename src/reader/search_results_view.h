#pragma once

#include <QTreeWidget>
#include <functional>
#include <vector>

#include "search/search_hit.h"

namespace qb {

// The result list `vstSearch`: note rows with their hit rows beneath, in the columns
// "Num", "Name" and "Ranking". A header click on "Name" or "Ranking" sorts by it
// (again: the other way); rows sort among their siblings, so hits stay under their note.
class TSearchResultsView : public QTreeWidget {
    Q_OBJECT
public:
    enum Column { kNum = 0, kName = 1, kRanking = 2 };

    explicit TSearchResultsView(QWidget* parent = nullptr);

    // The navigator's icon of an image index.
    void setIconLookup(std::function<QIcon(int imageIndex)> icon) { icon_ = std::move(icon); }

    // Appends rows without sorting; sortRows() orders them.
    void addRows(const std::vector<search::SearchRow>& rows);
    void sortRows();
    int sortColumnIndex() const { return sortColumn_; }
    Qt::SortOrder sortDirection() const { return sortOrder_; }

    // The record of a row.
    static const search::SearchHitRecord& recordOf(const QTreeWidgetItem* item);

    void vstSearchHeaderClick(int column, Qt::MouseButton button);

signals:
    // A row became the focused row.
    void vstSearchFocusChanged(QTreeWidgetItem* item);

private:
    QTreeWidgetItem* rowItem(const search::SearchHitRecord& record, QTreeWidgetItem* parent);
    void numberRows();

    int sortColumn_ = kRanking;
    Qt::SortOrder sortOrder_ = Qt::DescendingOrder;
    std::function<QIcon(int)> icon_;
};

}  // namespace qb
