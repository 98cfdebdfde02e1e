#include "reader/bookmark_list_model.h"

#include <QColor>
#include <algorithm>
#include <functional>

#include "core/code_page.h"
#include "desktop/custom_bookmark.h"

namespace qb {

BookmarkListModel::BookmarkListModel(QObject* parent) : QAbstractListModel(parent) {}

void BookmarkListModel::setRows(std::vector<TBookmarkRecord> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void BookmarkListModel::append(TBookmarkRecord row) {
    const int at = rowCount();
    beginInsertRows({}, at, at);
    rows_.push_back(std::move(row));
    endInsertRows();
}

void BookmarkListModel::removeRowNumbers(std::vector<int> rowNumbers) {
    std::sort(rowNumbers.begin(), rowNumbers.end(), std::greater<>());
    rowNumbers.erase(std::unique(rowNumbers.begin(), rowNumbers.end()), rowNumbers.end());
    for (int row : rowNumbers) {
        if (row < 0 || row >= rowCount()) continue;
        beginRemoveRows({}, row, row);
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
        endRemoveRows();
    }
    // The grey stripes belong to row numbers, which moved.
    if (!rowNumbers.empty() && rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::BackgroundRole});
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
    rows_[static_cast<size_t>(index.row())].Name = bookmarkName(value.toString().toStdU16String());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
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
