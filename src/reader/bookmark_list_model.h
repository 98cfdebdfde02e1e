#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <vector>

#include "book/book_properties.h"

namespace qb {

// The rows of the bookmark list: the book's own bookmarks and the user's, in list
// order, one column "Name". Odd rows are grey, the user's own carry the bookmark icon,
// and a name edited in place is kept as a bookmark keeps names (8-bit, 80 characters).
class BookmarkListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit BookmarkListModel(QObject* parent = nullptr);

    const std::vector<TBookmarkRecord>& rows() const { return rows_; }
    void setRows(std::vector<TBookmarkRecord> rows);
    void append(TBookmarkRecord row);
    // Removes the rows with these numbers (any order, repeats allowed).
    void removeRowNumbers(std::vector<int> rowNumbers);
    // The icon of the user's own bookmarks.
    void setCustomIcon(const QIcon& icon) { customIcon_ = icon; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<TBookmarkRecord> rows_;
    QIcon customIcon_;
};

}  // namespace qb
