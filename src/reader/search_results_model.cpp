/*
 * Feeds a tree view with search results on two levels, notes and the hits under them, from one
 * flat vector. Notes stay in rows_ in arrival order, while shown_ and shownAt_ translate between a
 * note's place on screen and its place in rows_. Sorting rewrites only these two maps, which must
 * remain exact inverses. Hit indexes carry the stored place of their note, so they stay valid
 * through a sort, whereas note indexes carry only a shown row and have to be remapped.
 */
#include "reader/search_results_model.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <utility>

#include "core/ascii.h"
#include "core/code_page.h"

namespace qb {

void SearchResultsModel::clear() {
    beginResetModel();
    rows_.clear();
    shown_.clear();
    shownAt_.clear();
    endResetModel();
}

// Batches can arrive after a sort as well: the new notes go below the shown ones until sort() runs
// again. With 3 notes present and 2 added, rows 3 to 4 are announced. An empty batch returns early
// because its last row would come before its first.
void SearchResultsModel::addRows(std::vector<search::SearchRow> rows) {
    if (rows.empty()) return;
    const int first = static_cast<int>(rows_.size());
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
    // The maps cover exactly the places below first, so a new note has the same number in both and
    // they remain inverses.
    for (int i = first; i < static_cast<int>(rows_.size()); ++i) {
        shown_.push_back(i);
        shownAt_.push_back(i);
    }
    endInsertRows();
}

// Needs a valid index: an invalid one also has internal id 0 and would be taken for a note row at
// row -1.
search::SearchHitRecord SearchResultsModel::recordOf(const QModelIndex& index) const {
    if (index.internalId() == kNoteRowId) return noteRowAt(index.row()).note;
    return search::hitRecord(parentRowOf(index), static_cast<size_t>(index.row()));
}

QModelIndex SearchResultsModel::index(int row, int column, const QModelIndex& parent) const {
    // rowCount() is 0 for hit rows and for columns other than the first, so past this check a
    // valid parent is a note row and its row can index shown_.
    if (row < 0 || column < 0 || column >= kColumnCount || row >= rowCount(parent)) return {};
    if (!parent.isValid()) return createIndex(row, column, kNoteRowId);
    return createIndex(row, column,
                       static_cast<quintptr>(shown_[static_cast<size_t>(parent.row())]) + 1);
}

QModelIndex SearchResultsModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kNoteRowId) return {};
    // If shown_ is {2, 0, 1}, a hit with id 3 belongs to stored note 2, and shownAt_[2] gives
    // parent row 0. Parents use column 0, the column that rowCount() accepts as having children.
    return createIndex(shownAt_[child.internalId() - 1], 0, kNoteRowId);
}

int SearchResultsModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return static_cast<int>(rows_.size());
    if (parent.internalId() != kNoteRowId || parent.column() != 0) return 0;
    return static_cast<int>(noteRowAt(parent.row()).hitSnippets.size());
}

int SearchResultsModel::columnCount(const QModelIndex&) const {
    return kColumnCount;
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const bool noteRow = index.internalId() == kNoteRowId;
    if (role == Qt::TextAlignmentRole && index.column() == kNum)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::DecorationRole && noteRow && index.column() == kName && icon_)
        return icon_(noteRowAt(index.row()).note.iconIndex);
    if (role != Qt::DisplayRole) return {};
    if (!noteRow) {
        if (index.column() != kName) return QString();
        const std::u16string_view snippet =
            parentRowOf(index).hitSnippets[static_cast<size_t>(index.row())];
        // Copies the characters, so the returned text does not depend on the row's storage.
        return QStringView(snippet.data(), static_cast<qsizetype>(snippet.size())).toString();
    }
    const search::SearchHitRecord& note = noteRowAt(index.row()).note;
    switch (index.column()) {
        case kNum:
            // The number belongs to the place on screen, not to the note, so after a sort the list
            // still counts from 1 downwards.
            return QString::number(index.row() + 1) + ".";
        case kName:
            return QString::fromStdU16String(note.noteName);
        default:
            return QString::number(note.ranking);
    }
}

QVariant SearchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::TextAlignmentRole && section == kNum)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    static const char* const captions[kColumnCount] = {"Num", "Name", "Ranking"};
    return section >= 0 && section < kColumnCount ? QString(captions[section]) : QVariant();
}

std::string SearchResultsModel::nameKey(const search::SearchRow& row) const {
    return asciiUpper(encodeCodePage(row.note.noteName, systemAnsiCodePage()));
}

void SearchResultsModel::sort(int column, Qt::SortOrder order) {
    if (column != kName && column != kRanking) return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Views hold persistent indexes for things such as the selection. Each note index is noted by
    // its stored place while shown_ still has the old order; -1 marks a hit row.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> storedBefore;
    for (const QModelIndex& i : before)
        storedBefore.push_back(i.internalId() == kNoteRowId ? shown_[static_cast<size_t>(i.row())]
                                                            : -1);

    std::vector<int> sorted(rows_.size());
    // Starting from stored order, not from the order on screen, makes ties fall back to arrival
    // order whatever sort came before.
    std::iota(sorted.begin(), sorted.end(), 0);
    const bool ascending = order == Qt::AscendingOrder;
    if (column == kName) {
        std::vector<std::string> keys;
        keys.reserve(rows_.size());
        // Keys are made once per note, since encoding inside the comparison would repeat the work
        // many times.
        for (const search::SearchRow& row : rows_) keys.push_back(nameKey(row));
        std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
            const auto& ka = keys[static_cast<size_t>(a)];
            const auto& kb = keys[static_cast<size_t>(b)];
            // Descending swaps the operands instead of reversing the result, which would turn
            // equal rows round.
            return ascending ? ka < kb : kb < ka;
        });
    } else {
        // Notes that hold every word whole rank above those that hold only their starts.
        const auto rank = [&](int i) {
            const search::SearchHitRecord& note = rows_[static_cast<size_t>(i)].note;
            // Pairs compare wholeWords first: in descending order a note with whole words and
            // ranking 10 comes before one without them and ranking 90.
            return std::pair(note.wholeWords, note.ranking);
        };
        std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
            return ascending ? rank(a) < rank(b) : rank(b) < rank(a);
        });
    }
    shown_ = std::move(sorted);
    // Rebuilds the inverse map, which the remapping below and parent() rely on.
    for (size_t place = 0; place < shown_.size(); ++place)
        shownAt_[static_cast<size_t>(shown_[place])] = static_cast<int>(place);

    QModelIndexList after;
    for (size_t i = 0; i < static_cast<size_t>(before.size()); ++i) {
        const QModelIndex& was = before[static_cast<qsizetype>(i)];
        // Hit rows name their note by its place in rows_, which sorting keeps.
        after << (storedBefore[i] < 0 ? was
                                      : createIndex(shownAt_[static_cast<size_t>(storedBefore[i])],
                                                    was.column(), kNoteRowId));
    }
    // Both lists must match entry by entry, and the change must come before layoutChanged, when
    // views start using their indexes again.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace qb
