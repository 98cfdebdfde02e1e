#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <functional>
#include <string>
#include <vector>

#include "search/search_hit.h"

namespace qb {

// The rows of the result list, kept as the search delivered them: a note row per result
// with its hit rows beneath, in the columns "Num", "Name" and "Ranking". Sorting reorders
// the note rows only, so a result of thousands of rows is shown, sorted and dropped
// without an object per row.
class SearchResultsModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { kNum = 0, kName = 1, kRanking = 2, kColumnCount = 3 };

    using IconLookup = std::function<QIcon(int imageIndex)>;

    explicit SearchResultsModel(QObject* parent = nullptr) : QAbstractItemModel(parent) {}

    void setIconLookup(IconLookup icon) { icon_ = std::move(icon); }

    void clear();
    // Appends note rows after the present ones, unsorted.
    void addRows(std::vector<search::SearchRow> rows);
    // The whole record of a row, made on request for a hit row.
    search::SearchHitRecord recordOf(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Names compare as 8-bit text with ASCII letters folded; by ranking, notes that hold
    // every query word whole come above the others, then the ranking compares as a
    // number. Rows that compare equal keep their order. Hit rows stay in the order they
    // were found.
    void sort(int column, Qt::SortOrder order) override;

private:
    // A hit row's internal id is its note row's place in rows_ plus one; a note row's is 0.
    static constexpr quintptr kNoteRowId = 0;
    const search::SearchRow& noteRowAt(int shownRow) const {
        return rows_[static_cast<size_t>(shown_[static_cast<size_t>(shownRow)])];
    }
    // The note row a hit row sits under.
    const search::SearchRow& parentRowOf(const QModelIndex& hit) const {
        return rows_[hit.internalId() - 1];
    }
    std::string nameKey(const search::SearchRow& row) const;

    std::vector<search::SearchRow> rows_;
    // shown_[place in the list] = place in rows_, and shownAt_ the other way round.
    std::vector<int> shown_;
    std::vector<int> shownAt_;
    IconLookup icon_;
};

}  // namespace qb
