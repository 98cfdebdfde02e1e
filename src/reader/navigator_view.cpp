#include "reader/navigator_view.h"

#include <QApplication>
#include <QHeaderView>
#include <utility>

#include "core/code_page.h"

namespace qb {

bool incrementalSearchMatches(const QString& typed, const QString& name) {
    auto eightBit = [](const QString& s) {
        QByteArray b = QByteArray::fromStdString(encodeAnsi(s.toStdU16String()));
        return QString::fromLatin1(b).toLower();
    };
    const QString a = eightBit(typed), b = eightBit(name);
    const qsizetype n = std::min(a.size(), b.size());
    return a.left(n) == b.left(n);
}

NavigatorView::NavigatorView(QWidget* parent) : QTreeView(parent) {
    model_ = new NavigatorModel(this);
    setModel(model_);
    setObjectName("vst");
    setAccessibleName("Contents");
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragEnabled(false);
    setExpandsOnDoubleClick(true);
    setAutoScroll(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformRowHeights(false);
    setIconSize(QSize(16, 16));
    setRootIsDecorated(true);
    header()->setStretchLastSection(true);
    connect(this, &QTreeView::expanded, this,
            [this](const QModelIndex& i) { onExpansion(i, true); });
    connect(this, &QTreeView::collapsed, this,
            [this](const QModelIndex& i) { onExpansion(i, false); });
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { hiddenFocus_ = nullptr; });
    // Rows of one height are laid out without asking each row for its size: a book of
    // 200,000 notes would otherwise measure 200,000 captions before the window shows.
    connect(model_, &NavigatorModel::treeChanged, this,
            [this] { setUniformRowHeights(model_->rowsShareOneHeight()); });
}

NoteNode* NavigatorView::focusedNode() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? NavigatorModel::nodeOf(current) : hiddenFocus_;
}

void NavigatorView::focusNode(NoteNode* node) {
    const QModelIndex i = model_->indexOf(node);
    if (!i.isValid()) {
        focusHiddenNode(node);
        return;
    }
    for (QModelIndex p = i.parent(); p.isValid(); p = p.parent()) expand(p);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    scrollTo(i, QAbstractItemView::PositionAtCenter);
}

void NavigatorView::focusNodeQuietly(NoteNode* node) {
    quiet_ = true;
    focusNode(node);
    quiet_ = false;
}

// The page shows the note and the commands act on it, though no row stands for it.
void NavigatorView::focusHiddenNode(NoteNode* node) {
    NoteNode* previous = focusedNode();
    if (!node || !model_->filter() || node == previous) return;
    const bool quiet = std::exchange(quiet_, true);
    selectionModel()->clearCurrentIndex();
    quiet_ = quiet;
    hiddenFocus_ = node;
    if (!quiet_) emit focusChanged(previous, node);
}

void NavigatorView::showFiltered(std::shared_ptr<const search::TitleMatches> matches) {
    NoteNode* focus = focusedNode();
    model_->setFilter(std::move(matches));
    if (!model_->filter()) applyExpansion();
    restoreFocus(focus);
    if (model_->filter()) scrollToTop();
}

// The ancestors of the focused note are not opened for it, as focusNode does: after a
// filter the tree is to look exactly as the person left it.
void NavigatorView::restoreFocus(NoteNode* node) {
    if (!node) return;
    const QModelIndex i = model_->indexOf(node);
    if (!i.isValid()) {
        hiddenFocus_ = node;
        return;
    }
    const bool quiet = std::exchange(quiet_, true);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    quiet_ = quiet;
    // scrollTo would open a closed ancestor; a row under one stays where it is.
    if (visualRect(i).isValid()) scrollTo(i, QAbstractItemView::PositionAtCenter);
}

void NavigatorView::clearNavigatorSelection() {
    selectionModel()->clearSelection();
}

void NavigatorView::applyExpansion() {
    const NoteTree* tree = model_->tree();
    if (!tree) return;
    // A tree just set shows every node collapsed: only the nodes stored expanded need a
    // call, and a book of many notes does not pay one per node.
    tree->forEach([this](NoteNode& n) {
        if (n.expanded) expand(model_->indexOf(&n));
    });
}

void NavigatorView::setNavigatorColors(const QColor& text, const QColor& background) {
    background_ = background;
    QPalette p = palette();
    p.setColor(QPalette::Text, text);
    // The branch arrows are drawn in the window-text colour, which a dark theme makes
    // light; they sit on the book's own background, so they take the book's text colour.
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::ButtonText, text);
    if (!hasBackground_) p.setColor(QPalette::Base, background);
    setPalette(p);
}

void NavigatorView::setBackgroundPicture(const QPixmap& picture) {
    hasBackground_ = !picture.isNull();
    QPalette p = palette();
    if (hasBackground_)
        p.setBrush(QPalette::Base, QBrush(picture));
    else
        p.setColor(QPalette::Base, background_.isValid()
                                       ? background_
                                       : QApplication::palette().color(QPalette::Base));
    setPalette(p);
    viewport()->update();
}

bool NavigatorView::SelectNoteById(int32_t noteId) {
    clearNavigatorSelection();
    const NoteTree* tree = model_->tree();
    NoteNode* node = tree ? tree->FindNoteById(noteId) : nullptr;
    if (node) focusNode(node);
    return node != nullptr;
}

void NavigatorView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    NoteNode* before = previous.isValid() ? NavigatorModel::nodeOf(previous) : hiddenFocus_;
    if (current.isValid()) hiddenFocus_ = nullptr;
    if (!quiet_) emit focusChanged(before, NavigatorModel::nodeOf(current));
}

// A collapsed notebook becomes the current note, so that what stays visible is what
// the page shows.
void NavigatorView::onExpansion(const QModelIndex& index, bool expanded) {
    NoteNode* node = NavigatorModel::nodeOf(index);
    if (!node) return;
    // Under a filter, rows open and close for the moment only.
    if (!model_->filter()) {
        node->expanded = expanded;
        model_->nodeChanged(node);
    }
    if (!expanded && !quiet_ && node != focusedNode()) {
        clearNavigatorSelection();
        focusNode(node);
    }
}

void NavigatorView::keyboardSearch(const QString& search) {
    const NoteTree* tree = model_->tree();
    if (!tree || tree->empty() || search.isEmpty()) return;
    if (!typedTimer_.isValid() || typedTimer_.elapsed() > QApplication::keyboardInputInterval())
        typed_.clear();
    typed_ += search;
    typedTimer_.restart();
    NoteNode* start = focusedNode() ? focusedNode() : tree->first();
    // A single new letter looks from the next node on, as repeated letters cycle.
    NoteNode* n = typed_.size() == 1 ? start->next() : start;
    for (size_t steps = 0; steps < tree->size(); ++steps) {
        if (!n) n = tree->first();
        if (model_->indexOf(n).isValid() &&
            incrementalSearchMatches(typed_, QString::fromStdU16String(n->record.Name))) {
            if (n != focusedNode()) focusNode(n);
            return;
        }
        n = n->next();
    }
}

}  // namespace qb
