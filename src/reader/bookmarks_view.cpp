#include "reader/bookmarks_view.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <vector>

namespace qb {
namespace {

constexpr int kNameColumnWidth = 191;

// Rows keep their own background when selected (the selection is not drawn) and are
// ruled off by grid lines.
class GridRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem plain(option);
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QStyledItemDelegate::paint(painter, plain, index);
        painter->save();
        painter->setPen(QColor(0xD0, 0xD0, 0xD0));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }
};

}  // namespace

BookmarksView::BookmarksView(QWidget* parent)
    : QTreeView(parent), model_(new BookmarkListModel(this)) {
    setObjectName("vstBookmarks");
    setAccessibleName("Bookmarks");
    setModel(model_);
    setItemDelegate(new GridRowDelegate(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    header()->setStretchLastSection(true);
    header()->resizeSection(0, kNameColumnWidth);
}

void BookmarksView::addBookmark(const TBookmarkRecord& row) {
    clearSelection();
    model_->append(row);
    const QModelIndex added = model_->index(model_->rowCount() - 1);
    setCurrentIndex(added);
    scrollTo(added, QAbstractItemView::PositionAtCenter);
}

void BookmarksView::deleteSelected() {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
    model_->removeRowNumbers(std::move(rows));
}

bool BookmarksView::editFocused() {
    if (!isVisible() || !currentIndex().isValid()) return false;
    edit(currentIndex());
    return true;
}

const TBookmarkRecord* BookmarksView::focusedBookmark() const {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return nullptr;
    return &model_->rows()[static_cast<size_t>(current.row())];
}

void BookmarksView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit bookmarkDoubleClicked();
}

void BookmarksView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTreeView::closeEditor(editor, hint);
    emit bookmarkEdited();
}

}  // namespace qb
