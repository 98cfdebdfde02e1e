#include "reader/search_results_view.h"

#include <QHeaderView>
#include <string>

#include "core/ascii.h"
#include "core/code_page.h"

namespace qb {
namespace {

// The record lives in the item, which owns it.
class SearchItem : public QTreeWidgetItem {
public:
    SearchItem(search::SearchHitRecord record, QTreeWidgetItem* parent)
        : QTreeWidgetItem(parent), record_(std::move(record)) {
        nameKey_ = asciiUpper(encodeCodePage(record_.noteName, systemAnsiCodePage()));
    }
    SearchItem(search::SearchHitRecord record, QTreeWidget* view)
        : SearchItem(std::move(record), static_cast<QTreeWidgetItem*>(nullptr)) {
        view->addTopLevelItem(this);
    }

    const search::SearchHitRecord& record() const { return record_; }

    // Names compare as 8-bit text with ASCII letters folded; the ranking as a number.
    bool operator<(const QTreeWidgetItem& other) const override {
        const auto& that = static_cast<const SearchItem&>(other);
        if (treeWidget()->sortColumn() == TSearchResultsView::kName)
            return nameKey_ < that.nameKey_;
        return record_.ranking < that.record_.ranking;
    }

private:
    search::SearchHitRecord record_;
    std::string nameKey_;
};

}  // namespace

TSearchResultsView::TSearchResultsView(QWidget* parent) : QTreeWidget(parent) {
    setObjectName("vstSearch");
    setAccessibleName("Search results");
    setColumnCount(3);
    setHeaderLabels({"Num", "Name", "Ranking"});
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setUniformRowHeights(true);
    setRootIsDecorated(true);
    setTreePosition(kName);
    setStyleSheet("QTreeView::item { height: 20px; border-bottom: 1px solid palette(midlight); }");
    QHeaderView* h = header();
    h->setStretchLastSection(false);
    h->setSortIndicatorShown(true);
    h->setSortIndicator(sortColumn_, sortOrder_);
    h->setSectionsClickable(true);
    h->setMinimumSectionSize(25);
    h->resizeSection(kNum, 30);
    h->resizeSection(kName, 230);
    h->resizeSection(kRanking, 75);
    headerItem()->setTextAlignment(kNum, Qt::AlignRight | Qt::AlignVCenter);
    // The header reports clicks of the left button only.
    connect(h, &QHeaderView::sectionClicked, this,
            [this](int column) { vstSearchHeaderClick(column, Qt::LeftButton); });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (current) emit vstSearchFocusChanged(current);
    });
}

const search::SearchHitRecord& TSearchResultsView::recordOf(const QTreeWidgetItem* item) {
    return static_cast<const SearchItem*>(item)->record();
}

QTreeWidgetItem* TSearchResultsView::rowItem(const search::SearchHitRecord& record,
                                             QTreeWidgetItem* parent) {
    SearchItem* item = parent ? new SearchItem(record, parent) : new SearchItem(record, this);
    const bool noteRow = record.rowKind == search::kNoteRow;
    item->setText(kName, QString::fromStdU16String(noteRow ? record.noteName : record.snippet));
    if (noteRow) {
        item->setText(kRanking, QString::number(record.ranking));
        if (icon_) item->setIcon(kName, icon_(record.iconIndex));
    }
    item->setTextAlignment(kNum, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

void TSearchResultsView::addRows(const std::vector<search::SearchRow>& rows) {
    setUpdatesEnabled(false);
    for (const search::SearchRow& row : rows) {
        QTreeWidgetItem* note = rowItem(row.note, nullptr);
        for (const search::SearchHitRecord& hit : row.hits) rowItem(hit, note);
    }
    setUpdatesEnabled(true);
}

void TSearchResultsView::sortRows() {
    setUpdatesEnabled(false);
    sortItems(sortColumn_, sortOrder_);
    numberRows();
    setUpdatesEnabled(true);
}

void TSearchResultsView::numberRows() {
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setText(kNum, QString::number(i + 1) + ".");
}

void TSearchResultsView::vstSearchHeaderClick(int column, Qt::MouseButton button) {
    if (button != Qt::LeftButton || (column != kName && column != kRanking)) return;
    if (column == sortColumn_)
        sortOrder_ = sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortColumn_ = column;
    header()->setSortIndicator(sortColumn_, sortOrder_);
    sortRows();
}

}  // namespace qb
