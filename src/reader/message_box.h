#pragma once

#include <QDialog>
#include <QString>
#include <functional>

namespace qb {

enum MessageKind : int {
    mkWarning = 0,
    mkError = 1,
    mkInformation = 2,
    mkConfirmation = 3,
};

// What ShowMessageBox answers when OK was pressed.
inline constexpr int kMessageBoxOk = 6;

// Shows the reader's message box modally with the kind's caption, heading, colour,
// picture and sound. `helpTopic` goes to the help program when the user asks for it.
int ShowMessageBox(int kind, const QString& text, const QString& helpTopic = {});

// Asks the person `question` with Yes and No (No the default); true for Yes. Through the
// hook as kind mkConfirmation, kMessageBoxOk standing for Yes.
bool AskYesNo(const QString& question);

// For tests: takes the place of the dialog; the hook answers the dialog result.
using MessageBoxHook = std::function<int(int kind, const QString& text)>;
void setMessageBoxHook(MessageBoxHook hook);

// The message box window.
class TteDynaMess : public QDialog {
    Q_OBJECT
public:
    TteDynaMess(int kind, const QString& text, const QString& helpTopic, QWidget* owner);

    static QString captionOf(int kind);
    static QString headingOf(int kind);

private:
    void startHelp();
    QString helpTopic_;
};

}  // namespace qb
