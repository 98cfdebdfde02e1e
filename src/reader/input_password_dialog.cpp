/*
 * Asks for a password in a modal dialog and hands it back as 8-bit text. AskPassword builds the
 * form, runs it and reads the entry box after acceptance; an installed hook replaces all of that.
 * The OK button and a released Enter both end in accept(), which can refuse to close while the
 * confirmation panel shows, and Cancel and Escape end in reject(). Both boxes and the dialog
 * itself pass their key events through handleKey, so one rule decides for all three.
 */
#include "reader/input_password_dialog.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "controls/win_magnet_form.h"
#include "core/code_page.h"
#include "reader/dialog_owner.h"
#include "reader/message_box.h"

namespace qb {
namespace {

// The function-local static is built on first use, so the hook can be set at any point of
// start-up. It starts empty, which AskPassword reads as no hook.
AskPasswordHook& hook() {
    static AskPasswordHook h;
    return h;
}

QLineEdit* makeEntry(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(TInputPEBForm::kMaxLength);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

}  // namespace

void setAskPasswordHook(AskPasswordHook h) {
    hook() = std::move(h);
}

TInputPEBForm::TInputPEBForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Enter Password");
    new TWinMagnetForm(this);
    setFont(QFont("Verdana"));
    setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);

    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_DialogYesButton).pixmap(48, 48));
    prompt_ = new QLabel(this);
    prompt_->setTextFormat(Qt::PlainText);  // names the note
    // Hidden widgets take no room in the grid, so row 1 collapses.
    prompt_->setVisible(false);
    auto* info =
        new QLabel("Please enter the required password to access this Note/Notebook.", this);
    info->setWordWrap(true);
    entry_ = makeEntry(this);
    confirm_ = makeEntry(this);
    confirmPanel_ = new QWidget(this);
    auto* confirmLayout = new QGridLayout(confirmPanel_);
    confirmLayout->setContentsMargins(0, 0, 0, 0);
    confirmLayout->addWidget(new QLabel("Re-enter the password", confirmPanel_), 0, 0);
    confirmLayout->addWidget(confirm_, 1, 0);
    auto* remember = new QLabel(
        "Please remember your password. It is impossible to get to your data without the "
        "correct password.",
        confirmPanel_);
    remember->setWordWrap(true);
    remember->setAutoFillBackground(true);
    remember->setBackgroundRole(QPalette::ToolTipBase);
    remember->setMargin(4);
    confirmLayout->addWidget(remember, 2, 0);
    confirmPanel_->setVisible(false);
    // A focused line edit gets keys before the dialog does; the filter lets handleKey see Enter
    // and Escape first.
    entry_->installEventFilter(this);
    confirm_->installEventFilter(this);

    auto* ok = new QPushButton("&OK", this);
    auto* cancel = new QPushButton("&Cancel", this);
    auto* spare = new QPushButton(this);  // the form's small button without caption
    spare->setFixedSize(8, 8);
    spare->setFlat(true);
    connect(ok, &QPushButton::clicked, this, &TInputPEBForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TInputPEBForm::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0, 5, 1, Qt::AlignTop);
    layout->addWidget(info, 0, 1, 1, 3);
    layout->addWidget(prompt_, 1, 1, 1, 3);
    layout->addWidget(new QLabel("Enter the password", this), 2, 1, 1, 3);
    layout->addWidget(entry_, 3, 1, 1, 3);
    layout->addWidget(confirmPanel_, 4, 1, 1, 3);
    layout->addWidget(spare, 5, 1);
    layout->addWidget(ok, 5, 2);
    layout->addWidget(cancel, 5, 3);
    // The window follows its layout's size hint, so it grows when setConfirmationLayout shows the
    // panel and shrinks when it hides it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TInputPEBForm::setPrompt(const QString& caption, const QString& prompt, bool mask) {
    setWindowTitle(caption);
    prompt_->setText(prompt);
    if (mask) entry_->setEchoMode(QLineEdit::Password);
}

void TInputPEBForm::setConfirmationLayout(bool on) {
    confirmPanel_->setVisible(on);
}

QString TInputPEBForm::password() const {
    return entry_->text();
}

void TInputPEBForm::accept() {
    // With the panel hidden the comparison is skipped, since an unfilled confirm_ would reject
    // every password but an empty one. On a mismatch the dialog stays open with both texts kept.
    if (confirmPanel_->isVisible() && entry_->text() != confirm_->text()) {
        ShowMessageBox(mkError, "You must enter the same password in both boxes.");
        return;
    }
    QDialog::accept();
}

bool TInputPEBForm::handleKey(QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // False hands the event on to its normal handling, so ordinary typing still reaches the boxes.
    if (!enter && key != Qt::Key_Escape) return false;
    if (event->type() == QEvent::KeyRelease) {
        if (enter)
            accept();
        else
            reject();
    }
    return true;
}

bool TInputPEBForm::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == entry_ || watched == confirm_) && handleKey(event)) return true;
    return QDialog::eventFilter(watched, event);
}

void TInputPEBForm::keyPressEvent(QKeyEvent* event) {
    if (!handleKey(event)) QDialog::keyPressEvent(event);
}

void TInputPEBForm::keyReleaseEvent(QKeyEvent* event) {
    if (!handleKey(event)) QDialog::keyReleaseEvent(event);
}

AskedPassword AskPassword(const QString& caption, const QString& prompt, bool mask) {
    // The hook gets the caption only; prompt and mask are not passed on.
    if (hook()) return hook()(caption);
    TInputPEBForm form(dialogOwner());
    form.setPrompt(caption, prompt, mask);
    // Cancelling gives accepted == false and an empty text. An empty password confirmed with OK
    // also has an empty text but accepted == true, so callers must test the flag.
    if (form.exec() != QDialog::Accepted) return {};
    const QString typed = form.password();
    return {true, encodeAnsi(typed.toStdU16String())};
}

}  // namespace qb
