#pragma once

#include <QWidget>
#include <functional>

#include "core/diagnostic.h"

class QLabel;
class QToolButton;
class QTreeWidget;

namespace qb {

// The bar over the page that tells of the problems the open book and the shown note
// were read with, without stopping the reader: one sentence with a "Details" link
// that opens the list of problems (note, byte offset, what happened). Hidden while there
// are none, and after the person closes it until the problems change. When the book's
// file changed on disk since it was opened, the bar says so and offers to reopen it.
class NoticeBar : public QWidget {
    Q_OBJECT
public:
    explicit NoticeBar(QWidget* parent = nullptr);

    // `noteName` names the note of a problem (empty for problems of the book itself).
    void showProblems(const Diagnostics& bookProblems, const Diagnostics& pageProblems,
                      const std::function<QString(int32_t noteId)>& noteName);

    // The sentence as the person reads it, "Details" included.
    QString text() const;
    // The details list: one row per problem with the columns Note, Where, Problem.
    QTreeWidget* details() const { return details_; }

signals:
    // The person asked to read the changed book again.
    void reopenRequested();

private:
    QLabel* message_;
    QToolButton* reopen_;
    QTreeWidget* details_;
    QString sentence_;
};

// "This book opened with 7 problems", "This note opened with 1 problem", or both in
// one sentence; empty when there are none.
QString problemSentence(size_t bookProblems, size_t pageProblems);

}  // namespace qb
