/*
 * Keeps its own copy of the document's bookmark list and turns the document's change signals into
 * the matching model changes, so that a view follows row by row. Only the signal handlers touch
 * the copy. An edit goes the other way round: setData() hands the new name to the document, and
 * the row shows it once bookmarkRenamed has been handled.
 */
#include "reader/bookmark_list_model.h"

#include <QColor>

#include "core/code_page.h"
#include "document/reader_document.h"

namespace qb {

BookmarkListModel::BookmarkListModel(ReaderDocument& document, QObject* parent)
    : QAbstractListModel(parent), document_(document) {
    // Nothing is copied at construction, so the model is empty until the document announces its
    // list.
    connect(&document_, &ReaderDocument::bookmarksReset, this, [this] {
        beginResetModel();
        rows_ = document_.bookmarks();
        endResetModel();
    });
    connect(&document_, &ReaderDocument::bookmarkAdded, this, [this](int row) {
        beginInsertRows({}, row, row);
        // The row number counts in the document's list with the new bookmark already in it, so the
        // same number serves for reading there and inserting here.
        rows_.insert(rows_.begin() + row, document_.bookmarks()[static_cast<size_t>(row)]);
        endInsertRows();
    });
    connect(&document_, &ReaderDocument::bookmarksRemoved, this, [this](const QList<int>& rows) {
        // A row number applies to the list as the removals before it left it. Original rows 2 and
        // 5 therefore have to come as 5, 2; in the order 2, 5 the second step would take out the
        // original row 6.
        for (int row : rows) {
            beginRemoveRows({}, row, row);
            rows_.erase(rows_.begin() + row);
            endRemoveRows();
        }
        stripesMoved();
    });
    connect(&document_, &ReaderDocument::bookmarkRenamed, this, [this](int row) {
        rows_[static_cast<size_t>(row)] = document_.bookmarks()[static_cast<size_t>(row)];
        emit dataChanged(index(row), index(row), {Qt::DisplayRole, Qt::EditRole});
    });
}

// The grey stripes belong to row numbers, which moved.
void BookmarkListModel::stripesMoved() {
    // An empty list has no first or last index to announce.
    if (rowCount() > 0) emit dataChanged(index(0), index(rowCount() - 1), {Qt::BackgroundRole});
}

int BookmarkListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant BookmarkListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const TBookmarkRecord& b = rows_[static_cast<size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return QString::fromStdU16String(decodeAnsi(b.Name));
        case Qt::DecorationRole:
            return b.Origin == 1 ? QVariant::fromValue(customIcon_) : QVariant();
        case Qt::BackgroundRole:
            return index.row() % 2 == 1 ? QColor(0xEE, 0xEE, 0xEE) : QColor(Qt::white);
        default:
            return {};
    }
}

// vstBookmarksNewText
bool BookmarkListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount()) return false;
    // The name goes out as UTF-16, while data() decodes the stored bytes from the code page. The
    // copy in rows_ is left alone here.
    document_.renameBookmark(index.row(), value.toString().toStdU16String());
    return true;
}

Qt::ItemFlags BookmarkListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

QVariant BookmarkListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QString("Name");
    return {};
}

}  // namespace qb
