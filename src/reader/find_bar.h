#pragma once

#include <QTextCursor>
#include <QWidget>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace qb {

class TkaruRichView;

// The find bar under the page: every occurrence of the text is marked as it is typed,
// "3 of 12" says where the current one is, Enter and Shift+Enter go to the next and the
// previous one and wrap at the ends of the page (the bar says so), Escape closes it and
// gives the page the focus back. Case and whole words as the options say; a text that
// starts with "regex:" must be a valid regular expression and is then searched for
// literally without it.
class FindBar : public QWidget {
    Q_OBJECT
public:
    FindBar(TkaruRichView& page, QWidget* parent);

    // Shows the bar with the box focused and its text selected; a non-empty `text` (the
    // page's selection) replaces what the box held.
    void open(const QString& text);
    void findNext();
    void findPrevious();
    // The page shows another note: its occurrences, from the first.
    void pageChanged();
    // Hides the bar, drops its marks and gives the page the focus back. Not QWidget's
    // close(), which would only hide it and leave the marks on the page.
    void closeBar();

    QLineEdit* textBox() const { return text_; }
    QLabel* position() const { return position_; }
    QLabel* note() const { return note_; }
    QCheckBox* matchCase() const { return matchCase_; }
    QCheckBox* wholeWords() const { return wholeWords_; }
    int matchCount() const { return static_cast<int>(matches_.size()); }
    // The current occurrence counted from 0; -1 when there is none.
    int current() const { return current_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();
    void step(int direction);
    void showMatches();
    void showCurrent();

    TkaruRichView& page_;
    QLineEdit* text_;
    QToolButton* previous_;
    QToolButton* next_;
    QCheckBox* matchCase_;
    QCheckBox* wholeWords_;
    QLabel* position_;
    QLabel* note_;
    std::vector<QTextCursor> matches_;
    int current_ = -1;
};

}  // namespace qb
