/*
 * Steps through the matches of a text in a QTextEdit from a small window of its own. Typing resets
 * the counter and the buttons; either find button, or Enter in the box, then runs the same search,
 * which continues from the page's own cursor. The position therefore lives in the page and only
 * the counter lives here, so moving the cursor on the page between two finds changes where the
 * next one begins.
 */
#include "reader/find_in_page_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>

#include "reader/message_box.h"

namespace qb {
namespace {

const QString kRegexPrefix = "regex:";

bool isRegexSearch(const QString& text) {
    return text.startsWith(kRegexPrefix);
}

bool isEnterKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

template <typename Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

}  // namespace

// The prefix is stripped before compiling, so "regex:(" is reported as an error, while "(" without
// the prefix is plain text and passes.
bool hasRegexSyntaxError(const QString& text) {
    if (!isRegexSearch(text)) return false;
    return !QRegularExpression(literalSearchText(text), QRegularExpression::CaseInsensitiveOption)
                .isValid();
}

QString literalSearchText(const QString& text) {
    // The removal works on a copy because remove() edits in place: "regex:a.regex:b" gives "a.b",
    // and the dot then matches only a dot.
    return isRegexSearch(text) ? QString(text).remove(kRegexPrefix) : text;
}

TeSearchForm::TeSearchForm(QTextEdit* page, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint |
                         Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      page_(page) {
    setObjectName("eSearchForm");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Page Text Search");
    setFont(QFont("Verdana", 8));
    auto* label = named(new QLabel("Text to search for:", this), "Label1");
    UserSearch_ = named(new QLineEdit(this), "UserSearch");
    search_incase_ = named(new QCheckBox("Case Sensitive", this), "search_incase");
    search_wholewords_ = named(new QCheckBox("Whole Words Only", this), "search_wholewords");
    search_wholewords_->setChecked(true);
    Button1_ = named(new QPushButton("&Find", this), "Button1");
    MMButton1_ = named(new QPushButton("Find &next", this), "MMButton1");
    Button3_ = named(new QPushButton("&Close", this), "Button3");
    Button1_->setEnabled(false);
    MMButton1_->setEnabled(false);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->addWidget(label, 0, 0, 1, 3);
    grid->addWidget(UserSearch_, 1, 0, 1, 3);
    grid->addWidget(search_incase_, 2, 0, 1, 1);
    grid->addWidget(search_wholewords_, 2, 1, 1, 2);
    grid->addWidget(Button1_, 3, 0);
    grid->addWidget(MMButton1_, 3, 1);
    grid->addWidget(Button3_, 3, 2);
    resize(259, 110);

    connect(UserSearch_, &QLineEdit::textChanged, this, &TeSearchForm::UserSearchChange);
    connect(Button1_, &QPushButton::clicked, this, &TeSearchForm::Button1Click);
    // Both buttons share one slot; they differ only in when they are enabled.
    connect(MMButton1_, &QPushButton::clicked, this, &TeSearchForm::Button1Click);
    connect(Button3_, &QPushButton::clicked, this, &QWidget::close);
    UserSearch_->installEventFilter(this);
}

void TeSearchForm::UserSearchChange() {
    // The new text has had no find yet, so the next one starts at the top and Find next waits for
    // a first success.
    findCounter_ = 0;
    Button1_->setEnabled(!UserSearch_->text().isEmpty());
    MMButton1_->setEnabled(false);
}

void TeSearchForm::Button1Click() {
    if (!page_) return;
    QTextDocument::FindFlags options;
    if (search_incase_->isChecked()) options |= QTextDocument::FindCaseSensitively;
    if (search_wholewords_->isChecked()) options |= QTextDocument::FindWholeWords;
    const QString text = UserSearch_->text();
    // Checked before the cursor is touched, so a bad pattern leaves the selection and the counter
    // as they were.
    if (hasRegexSyntaxError(text)) {
        ShowMessageBox(mkError, "There is an error in the regular expression search syntax.");
        return;
    }
    if (findCounter_ == 0) page_->moveCursor(QTextCursor::Start);
    if (page_->find(literalSearchText(text), options)) {
        ++findCounter_;
        Button1_->setEnabled(true);
        MMButton1_->setEnabled(true);
        return;
    }
    ShowMessageBox(mkWarning, findCounter_ <= 0 ? "No results were found in this current document."
                                                : "No more results found.");
    // Cleared only after the message was chosen from it. With two matches, the first two clicks
    // raise the counter to 2, the third reports no more results and clears it, and the fourth
    // selects the first match again.
    findCounter_ = 0;
}

// UserSearchKeyUp: Enter finds and Escape closes; both are consumed, so that neither
// reaches a default button or the window behind.
bool TeSearchForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched != UserSearch_ ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (!isEnterKey(key) && key != Qt::Key_Escape) return false;
    if (event->type() == QEvent::KeyRelease) {
        // WA_DeleteOnClose deletes through the event loop, so the form still exists when the
        // filter returns after close().
        if (key == Qt::Key_Escape)
            close();
        else if (Button1_->isEnabled())
            Button1Click();
    }
    return true;
}

void TeSearchForm::closeEvent(QCloseEvent* event) {
    // Emitted while the form is still whole; holders of a pointer to it must drop it here.
    emit closed();
    QWidget::closeEvent(event);
}

}  // namespace qb
