#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;

namespace qb {

// The password dialog. The caller's prompt goes to a hidden label; the visible texts
// are the dialog's own. The confirmation layout (a second box that must match) exists
// for writers of books; the reader never shows it.
class TInputPEBForm : public QDialog {
    Q_OBJECT
public:
    explicit TInputPEBForm(QWidget* parent = nullptr);

    void setPrompt(const QString& caption, const QString& prompt, bool mask);
    void setConfirmationLayout(bool on);
    QString password() const;
    QLineEdit* entry() const { return entry_; }

    static constexpr int kMaxLength = 100;

public slots:
    void accept() override;

protected:
    // Enter and Esc act when released, in the dialog or in an entry box; their presses
    // are consumed so that nothing acts twice.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool handleKey(QEvent* event);

private:
    QLabel* prompt_;
    QLineEdit* entry_;
    QLineEdit* confirm_;
    QWidget* confirmPanel_;
};

struct AskedPassword {
    bool accepted = false;
    std::string text;  // 8-bit, in the book's code page
};

// Shows the dialog modally.
AskedPassword AskPassword(const QString& caption, const QString& prompt, bool mask);

// For tests: answers in the dialog's place.
using AskPasswordHook = std::function<AskedPassword(const QString& caption)>;
void setAskPasswordHook(AskPasswordHook hook);

}  // namespace qb
