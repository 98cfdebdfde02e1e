/*
 * Sets up the tree that shows the search results and turns header clicks into sorts of its own
 * model. The view keeps the sort column and direction; the header arrow is set from them, and
 * sortRows() passes them to the model. Rows added later therefore stay unsorted until sortRows()
 * is called.
 */
#include "reader/search_results_view.h"

#include <QHeaderView>

namespace qb {

TSearchResultsView::TSearchResultsView(QWidget* parent)
    : QTreeView(parent), snippets_(new SnippetDelegate(kName, this)) {
    setObjectName("vstSearch");
    // The model comes first: the header has no sections to size without it, and setModel() creates
    // the selection model connected below.
    setModel(&rows_);
    setItemDelegate(snippets_);
    setAccessibleName("Search results");
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setUniformRowHeights(true);
    setRootIsDecorated(true);
    // Puts the expand arrows beside the names, not in the narrow number column.
    setTreePosition(kName);
    // A style sheet that draws the rows draws the selected one too: without its own
    // background it would leave the row unfilled under text in the highlight's colour.
    setStyleSheet(
        "QTreeView::item { height: 20px; border-bottom: 1px solid palette(midlight); }"
        "QTreeView::item:selected { background: palette(highlight);"
        " color: palette(highlighted-text); }");
    QHeaderView* h = header();
    h->setStretchLastSection(false);
    h->setSortIndicatorShown(true);
    h->setSortIndicator(sortColumn_, sortOrder_);
    h->setSectionsClickable(true);
    h->setMinimumSectionSize(25);
    h->resizeSection(kNum, 30);
    h->resizeSection(kName, 230);
    h->resizeSection(kRanking, 75);
    // The header reports clicks of the left button only.
    connect(h, &QHeaderView::sectionClicked, this,
            [this](int column) { vstSearchHeaderClick(column, Qt::LeftButton); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // The current index becomes invalid when the list is emptied, and that is not
                // announced.
                if (current.isValid()) emit vstSearchFocusChanged(current);
            });
}

void TSearchResultsView::setMarkedWords(const QStringList& words) {
    snippets_->setWords(words);
    // The view cannot tell that its delegate's words changed, so it is told to repaint.
    viewport()->update();
}

void TSearchResultsView::vstSearchHeaderClick(int column, Qt::MouseButton button) {
    if (button != Qt::LeftButton || (column != kName && column != kRanking)) return;
    // Only a second click on the same column flips the direction; a new column takes over the
    // present one. From Ranking descending, a click on Name sorts names descending, and another
    // sorts them ascending.
    if (column == sortColumn_)
        sortOrder_ = sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortColumn_ = column;
    header()->setSortIndicator(sortColumn_, sortOrder_);
    sortRows();
}

}  // namespace qb
