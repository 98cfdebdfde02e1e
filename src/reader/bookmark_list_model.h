#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <vector>

#include "book/book_properties.h"

namespace qb {

class ReaderDocument;

// The rows of the bookmark list as the document holds them: the book's own bookmarks
// and the user's, in list order, one column "Name". Odd rows are grey, the user's own
// carry the bookmark icon, and a name edited in place renames the document's bookmark.
class BookmarkListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit BookmarkListModel(ReaderDocument& document, QObject* parent = nullptr);

    const std::vector<TBookmarkRecord>& rows() const { return rows_; }
    // The icon of the user's own bookmarks.
    void setCustomIcon(const QIcon& icon) { customIcon_ = icon; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void stripesMoved();

    ReaderDocument& document_;
    // The document's list as last announced: a view reads a row while it is being
    // taken out, after the document let go of it.
    std::vector<TBookmarkRecord> rows_;
    QIcon customIcon_;
};

}  // namespace qb
