/*
 * Shows the bookmark model as a flat, ruled list and turns clicks and activations into
 * bookmarkChosen with the row number. The view owns its model, and both listen to the document:
 * the model inserts a new row, then the view selects it. The focused row, which is the view's
 * current index, is what editing and focusedBookmark() work on.
 */
#include "reader/bookmarks_view.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <vector>

#include "controls/reading_theme.h"
#include "controls/window_palette.h"
#include "document/reader_document.h"

namespace qb {
namespace {

constexpr int kNameColumnWidth = 191;

// Rows are ruled off by grid lines.
class GridRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The base class paints first, so that the grid lines lie over the row's background and
        // selection.
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        const QColor grid(0xD0, 0xD0, 0xD0);
        // The painter is shared with the cells drawn next, which is why the pen is changed between
        // save() and restore().
        painter->setPen(isDarkPalette(option.palette) ? darkReadingColor(grid) : grid);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }
};

}  // namespace

BookmarksView::BookmarksView(ReaderDocument& document, QWidget* parent)
    : QTreeView(parent), model_(new BookmarkListModel(document, this)) {
    setObjectName("vstBookmarks");
    setAccessibleName("Bookmarks");
    setModel(model_);
    // A view does not take ownership of its delegate; the parent given here sees to its deletion.
    setItemDelegate(new GridRowDelegate(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // No click or key starts an edit by itself; they choose the bookmark, and editFocused() opens
    // the editor.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    header()->setStretchLastSection(true);
    header()->resizeSection(0, kNameColumnWidth);
    // Slots run in the order they were connected. The model connected to bookmarkAdded when it was
    // built above, so the row exists by the time selectAdded() asks for its index.
    connect(&document, &ReaderDocument::bookmarkAdded, this, &BookmarksView::selectAdded);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // activated comes with Enter and with a double-click, clicked with every click.
    for (auto signal : {&QAbstractItemView::activated, &QAbstractItemView::clicked})
        connect(this, signal, this, [this](const QModelIndex& index) {
            // A double-click can come through both signals, so one gesture may emit bookmarkChosen
            // more than once.
            if (index.isValid()) emit bookmarkChosen(index.row());
        });
}

void BookmarksView::selectAdded(int row) {
    clearSelection();
    const QModelIndex added = model_->index(row);
    setCurrentIndex(added);
    scrollTo(added, QAbstractItemView::PositionAtCenter);
}

std::vector<int> BookmarksView::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
    return rows;
}

bool BookmarksView::editFocused() {
    if (!isVisible() || !currentIndex().isValid()) return false;
    edit(currentIndex());
    return true;
}

const TBookmarkRecord* BookmarksView::focusedBookmark() const {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return nullptr;
    // Points into the model's own rows, so it holds only until the list next changes; do not keep
    // it across an add, a removal or a reset.
    return &model_->rows()[static_cast<size_t>(current.row())];
}

}  // namespace qb
