/*
 * Presents the note tree to the view, either whole or as a filter keeps it, and works out each
 * row's caption, font, icon and colours on request. Every index carries its NoteNode pointer, so
 * nodeOf needs no search, while the row number comes from the tree or, when one is set, from the
 * filter. Replacing the tree or the filter therefore happens inside a model reset, which makes the
 * view drop its old indexes. The caption font feeds both the painted text and the row height.
 */
#include "reader/navigator_model.h"

#include <QFontMetrics>
#include <algorithm>

#include "book/book_format.h"
#include "controls/plain_tip.h"
#include "controls/reading_theme.h"
#include "controls/window_palette.h"
#include "controls/windows_color.h"
#include "core/code_page.h"
#include "reader/builtin_icons.h"

namespace qb {

NavigatorModel::NavigatorModel(QObject* parent) : QAbstractItemModel(parent) {}

namespace {

// What of a caption's font can change the height of its row.
bool sameRowHeight(const NoteRareFields& a, const NoteRareFields& b) {
    return a.CaptionFontName == b.CaptionFontName && a.CaptionFontSize == b.CaptionFontSize &&
           a.CaptionBold == b.CaptionBold && a.CaptionItalic == b.CaptionItalic;
}

// Comparing each note with the first is enough, since equality carries over. Sizes are compared as
// stored: 0 and 120 count as different although captionFont ignores both, which costs only the
// measuring of rows.
bool allRowsOneHeight(const NoteTree* tree) {
    if (!tree || tree->empty()) return true;
    const NoteRareFields& first = tree->first()->record.rare();
    bool same = true;
    tree->forEach(
        [&](const NoteNode& node) { same = same && sameRowHeight(node.record.rare(), first); });
    return same;
}

}  // namespace

// The old filter goes inside the reset, as its matches refer to nodes of the old tree. The height
// answer is ready before treeChanged goes out, because the view reads it in its handler.
void NavigatorModel::setTree(const NoteTree* tree) {
    beginResetModel();
    tree_ = tree;
    filter_.reset();
    rowsShareOneHeight_ = allRowsOneHeight(tree);
    endResetModel();
    emit treeChanged();
}

void NavigatorModel::setFilter(std::shared_ptr<const search::TitleMatches> filter) {
    beginResetModel();
    filter_ = std::move(filter);
    endResetModel();
}

void NavigatorModel::setBaseFont(const QFont& font) {
    baseFont_ = font;
}

void NavigatorModel::setDarkColors(const QColor& background) {
    darkBackground_ = background;
    if (tree_ && !tree_->empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

NoteNode* NavigatorModel::nodeOf(const QModelIndex& index) {
    return index.isValid() ? static_cast<NoteNode*>(index.internalPointer()) : nullptr;
}

// The row must be the one index() would give for the same node under the same filter, as Qt
// compares indexes by row as well as pointer.
QModelIndex NavigatorModel::indexOf(const NoteNode* node) const {
    if (!node) return {};
    if (!filter_)
        return createIndex(static_cast<int>(node->index()), 0, const_cast<NoteNode*>(node));
    const std::optional<size_t> row = filter_->rowOf(node);
    return row ? createIndex(static_cast<int>(*row), 0, const_cast<NoteNode*>(node))
               : QModelIndex();
}

void NavigatorModel::nodeChanged(const NoteNode* node) {
    const QModelIndex i = indexOf(node);
    if (i.isValid()) emit dataChanged(i, i);
}

int NavigatorModel::imageIndexOf(const NoteNode& node) {
    const int base = node.record.ImageIndex;
    if (node.record.Kind == nkNotebook && node.expanded && node.hasChildren())
        return base + kOpenNotebookOffset;
    return base;
}

// The returned reference outlives later insertions, since an unordered_map does not move its
// elements when it grows.
const QString& NavigatorModel::fontFamily(const std::string& ansiName) const {
    auto found = fontFamilies_.find(ansiName);
    if (found == fontFamilies_.end())
        found =
            fontFamilies_.emplace(ansiName, QString::fromStdU16String(decodeAnsi(ansiName))).first;
    return found->second;
}

QFont NavigatorModel::captionFont(const TNoteRecord& r) const {
    QFont f = baseFont_;
    if (!r.rare().CaptionFontName.empty()) f.setFamily(fontFamily(r.rare().CaptionFontName));
    // A size outside 1 to 99 keeps the base font's size. Bold and italic have no such fallback:
    // the note's flags replace those of the base font.
    if (r.rare().CaptionFontSize >= 1 && r.rare().CaptionFontSize <= 99)
        f.setPointSize(r.rare().CaptionFontSize);
    f.setBold(r.rare().CaptionBold);
    f.setItalic(r.rare().CaptionItalic);
    // The navigator draws the underline flag as a strike-out, and ignores the
    // strike-out flag: books rely on this look.
    f.setUnderline(false);
    f.setStrikeOut(r.rare().CaptionUnderline);
    return f;
}

QModelIndex NavigatorModel::index(int row, int column, const QModelIndex& parent) const {
    if (!tree_ || column != 0 || row < 0) return {};
    // An invalid parent gives a null node, which stands for the top level here and in the filter.
    const NoteNode* p = nodeOf(parent);
    const auto r = static_cast<size_t>(row);
    if (filter_) {
        const std::span<NoteNode* const> kept = filter_->children(p);
        return r < kept.size() ? createIndex(row, 0, kept[r]) : QModelIndex();
    }
    const auto& list = p ? p->children() : tree_->topLevel();
    return r < list.size() ? createIndex(row, 0, list[r].get()) : QModelIndex();
}

// A note at depth 0 has no parent row. Under a filter, a deeper note needs its parent kept too, or
// the invalid index from indexOf would pass it off as top-level.
QModelIndex NavigatorModel::parent(const QModelIndex& child) const {
    const NoteNode* n = nodeOf(child);
    if (!n || n->depth() == 0) return {};
    return indexOf(n->parent());
}

int NavigatorModel::rowCount(const QModelIndex& parent) const {
    if (!tree_) return 0;
    if (filter_) return static_cast<int>(filter_->children(nodeOf(parent)).size());
    if (!parent.isValid()) return static_cast<int>(tree_->topLevel().size());
    return static_cast<int>(nodeOf(parent)->children().size());
}

bool NavigatorModel::hasChildren(const QModelIndex& parent) const {
    // The root has no node to ask, so it is answered before nodeOf(parent) is dereferenced below.
    if (!parent.isValid()) return rowCount() > 0;
    if (!nodeOf(parent)->hasChildren()) return false;
    return !filter_ || !filter_->children(nodeOf(parent)).empty();
}

int NavigatorModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant NavigatorModel::data(const QModelIndex& index, int role) const {
    const NoteNode* n = nodeOf(index);
    if (!n) return {};
    const TNoteRecord& r = n->record;
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdU16String(r.Name);
        case Qt::ToolTipRole:
            return plainTip(QString::fromStdU16String(r.Name));
        case Qt::DecorationRole: {
            const int i = imageIndexOf(*n);
            // The index comes from the book and may have the open-notebook offset added, so it can
            // lie outside the list; such a row gets no icon.
            if (i < 0 || i >= static_cast<int>(icons_.size())) return {};
            return icons_[static_cast<size_t>(i)];
        }
        case Qt::FontRole:
            return captionFont(r);
        case Qt::ForegroundRole: {
            if (r.rare().CaptionFontColor == 0) return {};
            const QColor text = windowsColor(r.rare().CaptionFontColor);
            if (!darkBackground_.isValid()) return text;
            // This has to pick the same row colour as BackgroundRole, as the caption is made
            // readable against what is painted behind it.
            const QColor row = r.rare().NavigatorBackColor > 200
                                   ? darkBackgroundColor(windowsColor(r.rare().NavigatorBackColor))
                                   : darkBackground_;
            return readableOn(darkReadingColor(text), row);
        }
        case Qt::BackgroundRole: {
            // Values up to 200 mean no row colour: 200 leaves the row plain, 201 is painted.
            if (r.rare().NavigatorBackColor <= 200) return {};
            const QColor row = windowsColor(r.rare().NavigatorBackColor);
            return darkBackground_.isValid() ? darkBackgroundColor(row) : row;
        }
        // The height depends on the caption font alone, measured on a fixed text: a box 12 high
        // gives 18, one 20 high gives 24. rowsShareOneHeight relies on this, so anything else that
        // affects the height must also go into sameRowHeight.
        case Qt::SizeHintRole: {
            const QFontMetrics m(captionFont(r));
            const int height = std::max(18, m.boundingRect("Wy").height() + 4);
            return QSize(m.horizontalAdvance(QString::fromStdU16String(r.Name)) + 40, height);
        }
        default:
            return {};
    }
}

QVariant NavigatorModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QString("Quillbox");
    return {};
}

}  // namespace qb
