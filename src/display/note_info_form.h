#pragma once

#include <QDialog>

#include "display/note_info.h"

class QLabel;

namespace qb {

// The document information dialog: nine labelled fields, top to bottom the book's
// title, author and copyright, the note's name and size, and the page's paragraphs,
// words, characters and hyperlinks (the counts read "0" until filled). "&Close"
// closes it with the result Accepted.
class TEB_NoteInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TEB_NoteInfoForm(QWidget* parent = nullptr);

    void fill(const NoteInfo& info);

    // The value field of row `row` (0 = title ... 8 = hyperlinks).
    QLabel* field(int row) const { return fields_[row]; }
    static constexpr int kRows = 9;

private:
    QLabel* fields_[kRows] = {};
};

}  // namespace qb
