/*
 * Searches the shown page as the person types, marks the matches and steps through them in a
 * circle. A change of the text or an option, a page change or opening the bar leads to search(),
 * which rebuilds matches_ and current_; step() only moves current_. Both end with showMatches()
 * for the marks and showCurrent() for the buttons, the position text and the scrolling. current_
 * is -1 exactly when there are no matches, otherwise an index into matches_.
 */
#include "reader/find_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>

#include "display/page_matches.h"
#include "display/page_view.h"
#include "reader/find_in_page_form.h"

namespace qb {
namespace {

// Marking more than this many occurrences would only slow typing on a huge page; the
// bar says "more than".
constexpr size_t kMostMarked = 10000;

const QColor kMatchMark(255, 230, 80);
const QColor kCurrentMark(255, 150, 40);

// Qt reports the main key as Return and the one on the number pad as Enter.
bool isEnterKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QToolButton* stepButton(QWidget* parent, const QString& name, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

FindBar::FindBar(TkaruRichView& page, QWidget* parent) : QWidget(parent), page_(page) {
    setObjectName("FindBar");
    text_ = new QLineEdit(this);
    text_->setObjectName("FindText");
    text_->setPlaceholderText("Find in page");
    text_->setAccessibleName("Find in page");
    text_->setClearButtonEnabled(true);
    previous_ = stepButton(this, "Previous match (Shift+Enter)", Qt::UpArrow);
    next_ = stepButton(this, "Next match (Enter)", Qt::DownArrow);
    matchCase_ = new QCheckBox("Match case", this);
    wholeWords_ = new QCheckBox("Whole words", this);
    // Set before the signals are connected, so that it starts no search.
    wholeWords_->setChecked(true);
    position_ = new QLabel(this);
    position_->setObjectName("FindPosition");
    position_->setTextFormat(Qt::PlainText);
    note_ = new QLabel(this);
    note_->setObjectName("FindNote");
    note_->setTextFormat(Qt::PlainText);
    auto* closeButton = new QToolButton(this);
    closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closeButton->setAutoRaise(true);
    closeButton->setToolTip("Close the find bar (Escape)");
    closeButton->setAccessibleName("Close the find bar");

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    row->addWidget(text_, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{previous_, next_, position_, matchCase_,
                                                      wholeWords_, note_})
        row->addWidget(w);
    row->addStretch(1);
    row->addWidget(closeButton);

    connect(text_, &QLineEdit::textChanged, this, &FindBar::search);
    connect(matchCase_, &QCheckBox::toggled, this, &FindBar::search);
    connect(wholeWords_, &QCheckBox::toggled, this, &FindBar::search);
    connect(next_, &QToolButton::clicked, this, &FindBar::findNext);
    connect(previous_, &QToolButton::clicked, this, &FindBar::findPrevious);
    connect(closeButton, &QToolButton::clicked, this, &FindBar::closeBar);
    // The filter sees Enter and Escape before the line edit does.
    text_->installEventFilter(this);
    // Hidden explicitly, so that showing the parent does not bring the bar up with it.
    hide();
}

void FindBar::open(const QString& text) {
    // Without a text the last one typed stays and is searched again.
    if (!text.isEmpty()) text_->setText(text);
    show();
    text_->setFocus(Qt::ShortcutFocusReason);
    text_->selectAll();
    // setText() searches by itself only when the text really changes. This call covers the same
    // text on another page and a bar whose matches closeBar() threw away.
    search();
}

void FindBar::closeBar() {
    // The matches are cursors into the page's document; a closed bar keeps none.
    matches_.clear();
    current_ = -1;
    page_.setExtraSelections({});
    hide();
    page_.setFocus(Qt::OtherFocusReason);
}

void FindBar::pageChanged() {
    // A hidden bar has no marks to renew; open() searches when it comes back.
    if (isVisible()) search();
}

void FindBar::findNext() {
    step(+1);
}

void FindBar::findPrevious() {
    step(-1);
}

void FindBar::search() {
    // Cleared first, because showCurrent() reads the note to tell a failed search from one without
    // matches.
    note_->clear();
    matches_.clear();
    current_ = -1;
    const QString typed = text_->text();
    if (hasRegexSyntaxError(typed)) {
        note_->setText("There is an error in the regular expression search syntax.");
    } else {
        const PageSearch wanted{literalSearchText(typed), matchCase_->isChecked(),
                                wholeWords_->isChecked()};
        // Asks for one more than the limit: 10001 results prove that there are more than 10000,
        // while exactly 10000 can still be shown as an exact count.
        matches_ = findPageMatches(*page_.document(), wanted, kMostMarked + 1);
        if (!matches_.empty()) current_ = 0;
    }
    showMatches();
    showCurrent();
}

void FindBar::step(int direction) {
    if (matches_.empty()) {
        // With a text but no matches, as after closeBar(), stepping opens the bar and searches
        // again, which starts at the first match.
        if (!text_->text().isEmpty()) open({});
        return;
    }
    const int count = matchCount();
    const int wanted = current_ + direction;
    note_->clear();
    if (wanted >= count)
        note_->setText("Reached the end of the page, continued from the top.");
    else if (wanted < 0)
        note_->setText("Reached the top of the page, continued from the bottom.");
    // Adding count keeps the remainder from going negative. With 5 matches, a step back from 0
    // gives (-1 + 5) % 5 = 4, and a step on from 4 gives (5 + 5) % 5 = 0.
    current_ = (wanted + count) % count;
    showMatches();
    showCurrent();
}

void FindBar::showMatches() {
    QList<QTextEdit::ExtraSelection> marks;
    marks.reserve(matchCount());
    for (int i = 0; i < matchCount(); ++i) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = matches_[size_t(i)];
        mark.format.setBackground(i == current_ ? kCurrentMark : kMatchMark);
        // The marks are light colours, so the text on them is black even where the page's text is
        // light.
        mark.format.setForeground(Qt::black);
        marks << mark;
    }
    // Replaces the page's whole set of extra selections, so the marks are built anew at every step
    // just to move the current one.
    page_.setExtraSelections(marks);
}

void FindBar::showCurrent() {
    const bool any = !matches_.empty();
    previous_->setEnabled(any);
    next_->setEnabled(any);
    // Stays blank when nothing is typed or when a note already says why there is no result. A note
    // about wrapping round comes with matches and leaves the position visible.
    if (text_->text().isEmpty() || (!note_->text().isEmpty() && !any)) {
        position_->clear();
    } else if (!any) {
        position_->setText("No matches");
    } else {
        // With 10001 matches held, the first one reads "1 of more than 10000".
        const QString of = matches_.size() > kMostMarked ? QString("more than %1").arg(kMostMarked)
                                                         : QString::number(matches_.size());
        position_->setText(QString("%1 of %2").arg(current_ + 1).arg(of));
    }
    if (!any) return;
    const QTextCursor& match = matches_[size_t(current_)];
    const QRect shown = page_.viewport()->rect();
    // Works on a copy, because setPosition() drops the selection that the stored match needs for
    // its mark.
    QTextCursor start(match);
    start.setPosition(match.selectionStart());
    // Scrolls only when the start of the match is not fully in view, so that stepping between
    // visible matches leaves the page still.
    if (!shown.contains(page_.cursorRect(start)))
        page_.scrollToTextPosition(match.selectionStart());
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != text_ || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        // Returning true after a handled key keeps it from the line edit; other keys go on to it
        // for typing.
        closeBar();
        return true;
    }
    if (isEnterKey(key->key())) {
        step(key->modifiers() & Qt::ShiftModifier ? -1 : +1);
        return true;
    }
    return false;
}

}  // namespace qb
