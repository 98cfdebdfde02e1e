/*
 * Builds a one-line notice with a details list below it and fills both from the problems of the
 * book and of the page. Each showProblems call rebuilds the list, the sentence and the Reopen
 * button's state, and shows or hides the bar to match. The bar reads nothing itself: a press on
 * Reopen is only passed on as a signal.
 */
#include "reader/notice_bar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/open_file.h"

namespace qb {
namespace {

QString problemCount(size_t n) {
    return n == 1 ? QString("1 problem") : QString("%1 problems").arg(n);
}

// A negative offset means no position and leaves Where empty, while 0 reads "byte 0". The item is
// made without a parent; the tree widget owns it once it is added.
QTreeWidgetItem* rowOf(const Diagnostic& problem, const std::function<QString(int32_t)>& noteName) {
    const QString note =
        problem.noteId == Diagnostic::kNoNote ? QString() : noteName(problem.noteId);
    const QString where = problem.offset >= 0 ? QString("byte %1").arg(problem.offset) : QString();
    return new QTreeWidgetItem(QStringList{note.isEmpty() ? QString("(the book)") : note, where,
                                           QString::fromStdString(problem.message)});
}

}  // namespace

// With 7 and 1 the result is "This book opened with 7 problems, this note with 1 problem". The
// empty result for no problems is what makes showProblems hide the bar.
QString problemSentence(size_t bookProblems, size_t pageProblems) {
    if (bookProblems && pageProblems)
        return QString("This book opened with %1, this note with %2")
            .arg(problemCount(bookProblems), problemCount(pageProblems));
    if (bookProblems) return "This book opened with " + problemCount(bookProblems);
    if (pageProblems) return "This note opened with " + problemCount(pageProblems);
    return {};
}

NoticeBar::NoticeBar(QWidget* parent) : QWidget(parent) {
    setObjectName("NoticeBar");
    setAutoFillBackground(true);
    // The notice colours of the window palette, light or dark; its labels take them too.
    setBackgroundRole(QPalette::ToolTipBase);

    message_ = new QLabel(this);
    message_->setTextFormat(Qt::PlainText);
    reopen_ = new QToolButton(this);
    reopen_->setObjectName("NoticeReopenButton");
    reopen_->setText("Reopen");
    reopen_->setAutoRaise(true);
    reopen_->setVisible(false);
    // A button rather than a link in the text: one tab stop that Space and Return press.
    auto* more = new QToolButton(this);
    more->setObjectName("NoticeDetailsButton");
    more->setText("Details");
    more->setAutoRaise(true);
    auto* close = new QToolButton(this);
    close->setText(QString::fromUtf16(u"\u00D7"));
    close->setObjectName("NoticeCloseButton");
    close->setToolTip("Close");
    close->setAutoRaise(true);
    details_ = new QTreeWidget(this);
    details_->setObjectName("NoticeDetails");
    details_->setHeaderLabels({"Note", "Where", "Problem"});
    details_->setRootIsDecorated(false);
    details_->header()->setStretchLastSection(true);
    details_->setVisible(false);

    auto* line = new QHBoxLayout;
    line->addWidget(message_);
    line->addWidget(reopen_);
    line->addWidget(more);
    line->addStretch(1);
    line->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 2, 2);
    layout->addLayout(line);
    layout->addWidget(details_);

    connect(more, &QToolButton::clicked, this,
            [this] { details_->setVisible(!details_->isVisible()); });
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    connect(reopen_, &QToolButton::clicked, this, &NoticeBar::reopenRequested);
    // Hidden explicitly, so that showing the parent window does not bring up an empty bar.
    setVisible(false);
}

void NoticeBar::showProblems(const Diagnostics& bookProblems, const Diagnostics& pageProblems,
                             const std::function<QString(int32_t)>& noteName) {
    sentence_ = problemSentence(bookProblems.size(), pageProblems.size());
    details_->clear();
    bool changedOnDisk = false;
    for (const Diagnostics* list : {&bookProblems, &pageProblems})
        for (const Diagnostic& problem : *list) {
            details_->addTopLevelItem(rowOf(problem, noteName));
            // The change is recognised by its whole message text, so whoever reports it has to use
            // this constant unaltered.
            changedOnDisk = changedOnDisk || problem.message == kBookChangedOnDisk;
        }
    reopen_->setVisible(changedOnDisk);
    // The word Reopen of the problem's sentence is the button beside it.
    if (changedOnDisk) sentence_ = "The book changed on disk since it was opened";
    message_->setText(sentence_ + QString::fromUtf16(u" \u2014"));
    // This also brings back a bar the person has closed, so a call with unchanged problems would
    // undo the closing.
    setVisible(!sentence_.isEmpty());
}

QString NoticeBar::text() const {
    if (sentence_.isEmpty()) return {};
    // isVisibleTo tells whether the button would show along with the bar, so the text is right
    // even while the bar or its window is hidden; isVisible would be false then.
    return sentence_ + (reopen_->isVisibleTo(this) ? QString::fromUtf16(u" \u2014 Reopen, Details")
                                                   : QString::fromUtf16(u" \u2014 Details"));
}

}  // namespace qb
