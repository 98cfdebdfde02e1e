#include "reader/title_filter_box.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <vector>

#include "core/limits.h"
#include "reader/navigator_view.h"
#include "search/title_matches.h"

namespace qb {

TitleFilterBox::TitleFilterBox(NavigatorView& tree, QWidget* parent)
    : QWidget(parent), tree_(tree), edit_(new QLineEdit(this)), status_(new QLabel(this)) {
    setObjectName("TitleFilterBox");
    edit_->setObjectName("TitleFilterEdit");
    edit_->setPlaceholderText("Filter titles");
    edit_->setAccessibleName("Filter titles");
    edit_->setClearButtonEnabled(true);
    edit_->setMaxLength(static_cast<int>(limits::kMaxTitleFilterChars));
    edit_->installEventFilter(this);
    status_->setObjectName("TitleFilterStatus");
    status_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(edit_);
    layout->addWidget(status_);
    connect(edit_, &QLineEdit::textChanged, this, &TitleFilterBox::applyFilter);
    connect(edit_, &QLineEdit::returnPressed, this, &TitleFilterBox::openFirstMatch);
    connect(tree_.navigatorModel(), &NavigatorModel::treeChanged, this,
            &TitleFilterBox::forgetTree);
}

void TitleFilterBox::applyFilter() {
    const std::u16string text = edit_->text().toStdU16String();
    const NoteTree* notes = tree_.navigatorModel()->tree();
    std::vector<std::u16string> words = search::titleFilterWords(text);
    // A blank typed between words changes no match, and the tree is not laid out again.
    if (words == words_) return;
    words_ = std::move(words);
    if (!notes || words_.empty()) {
        if (tree_.navigatorModel()->filter()) tree_.showFiltered(nullptr);
        showStatus({});
        return;
    }
    prepareIndex();
    auto matches = std::make_shared<const search::TitleMatches>(index_, text);
    const size_t count = matches->matchCount();
    std::vector<NoteNode*> branches;
    if (count <= kOpenMatchesUpTo) branches = matches->branches();
    tree_.showFiltered(std::move(matches));
    for (NoteNode* branch : branches) tree_.expand(tree_.navigatorModel()->indexOf(branch));
    showStatus(count);
}

void TitleFilterBox::showStatus(std::optional<size_t> matches) {
    QString text;
    if (matches) {
        text = *matches == 0   ? QString("No titles match")
               : *matches == 1 ? QString("1 title matches")
                               : QString("%1 titles match").arg(*matches);
        if (*matches > kOpenMatchesUpTo) text += "; open the rows to see them";
    }
    status_->setText(text);
    status_->setVisible(matches.has_value());
    // A screen reader says how the filter went when it reads the box.
    edit_->setAccessibleDescription(text);
}

void TitleFilterBox::openFirstMatch() {
    const search::TitleMatches* matches = tree_.navigatorModel()->filter();
    if (NoteNode* first = matches ? matches->firstMatch() : nullptr) tree_.focusNode(first);
}

// The tree is entered at the focused note's row, or at the first match when the filter
// hides that note.
void TitleFilterBox::enterTree() {
    if (!tree_.currentIndex().isValid()) openFirstMatch();
    tree_.setFocus(Qt::OtherFocusReason);
}

void TitleFilterBox::prepareIndex() {
    const NoteTree* notes = tree_.navigatorModel()->tree();
    if (!index_ && notes) index_ = std::make_shared<const search::TitleIndex>(*notes);
}

void TitleFilterBox::forgetTree() {
    index_.reset();
    words_.clear();
    const QSignalBlocker quiet(edit_);
    edit_->clear();
    showStatus({});
}

bool TitleFilterBox::eventFilter(QObject* watched, QEvent* event) {
    // Folding a big book's names takes longer than a frame: it is done as the box is
    // entered, not at the first key.
    if (watched == edit_ && event->type() == QEvent::FocusIn) prepareIndex();
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (watched != edit_ || !key) return QWidget::eventFilter(watched, event);
    const int pressed = static_cast<QKeyEvent*>(event)->key();
    // Escape also leaves full screen; while a filter is typed, it clears the filter first.
    const bool clears = pressed == Qt::Key_Escape && !edit_->text().isEmpty();
    if (!clears && pressed != Qt::Key_Down) return QWidget::eventFilter(watched, event);
    event->accept();
    if (event->type() == QEvent::KeyPress) {
        if (clears)
            edit_->clear();
        else
            enterTree();
    }
    return true;
}

}  // namespace qb
