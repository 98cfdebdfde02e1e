#pragma once

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace qb {

// The find-in-page window ("Page Text Search"): finds the search text on the page shown
// in `page`, one occurrence after the other. Modeless and always on top; it frees itself
// when closed, after saying so through `closed`.
//
// The find counter counts the finds since the text last changed or a find last failed;
// at 0 the next find starts at the top of the page.
class TeSearchForm : public QWidget {
    Q_OBJECT
public:
    TeSearchForm(QTextEdit* page, QWidget* owner);

    QLineEdit* UserSearch() const { return UserSearch_; }
    QCheckBox* search_incase() const { return search_incase_; }
    QCheckBox* search_wholewords() const { return search_wholewords_; }
    QPushButton* Button1() const { return Button1_; }      // "&Find"
    QPushButton* MMButton1() const { return MMButton1_; }  // "Find &next"
    QPushButton* Button3() const { return Button3_; }      // "&Close"
    int findCounter() const { return findCounter_; }

    // Find and Find next: the next occurrence after the page's selection (from the top
    // when the counter is 0) is selected and scrolled into view; a failure is told in a
    // warning and sends the next find to the top. A text that starts with "regex:" must
    // be a valid regular expression (an error is shown and nothing searched); what
    // remains after removing every "regex:" is then searched for literally.
    void Button1Click();
    void UserSearchChange();

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<QTextEdit> page_;
    QLineEdit* UserSearch_;
    QCheckBox* search_incase_;
    QCheckBox* search_wholewords_;
    QPushButton* Button1_;
    QPushButton* MMButton1_;
    QPushButton* Button3_;
    int findCounter_ = 0;
};

// True when `text` is a regular-expression search ("regex:" first) whose pattern does
// not compile.
bool hasRegexSyntaxError(const QString& text);
// The text the page is searched for: without every "regex:" when it starts with one.
QString literalSearchText(const QString& text);

}  // namespace qb
