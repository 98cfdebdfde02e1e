// The reader's own dialogs: message box kinds, the password dialog's limits and keys,
// and the book splash's fade-in and size.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include "controls/plain_tip.h"
#include "reader/input_password_dialog.h"
#include "reader/message_box.h"
#include "reader/splash_forms.h"
#include "reader_fixtures.h"

namespace qb::test {
namespace {

// Each kind is checked twice, once through the static caption lookup and once on a box that is
// really built, so the two can't drift apart.
TEST(Dialogs, MessageBoxKinds) {
    // The position in this list is the kind number, 0 for the warning up to 3 for the
    // confirmation, so the order must follow the numbering of the kinds.
    const char* captions[] = {"Karu eBook Reader - Warning", "Karu eBook Reader - Error",
                              "Karu eBook Reader - Information",
                              "Karu eBook Reader - Confirmation"};
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(TteDynaMess::captionOf(kind), captions[kind]);
        TteDynaMess box(kind, "Text", {}, nullptr);
        EXPECT_EQ(box.windowTitle(), captions[kind]);
        EXPECT_EQ(box.size(), QSize(393, 216));
    }
}

// Whether or not the reader's window is the active one (a click that moved the focus, a
// start-up prompt), its dialogs open over it, not in the middle of the screen.
// A title, a note name or a link target may hold markup: it is shown as the letters it is,
// never styled and never loading a picture.
TEST(Dialogs, TextFromTheBookIsShownAsPlainText) {
    // Read as rich text, this would lose its tags, change its size and ask for a picture. The bare
    // ampersand would also show wrong escaping.
    const QString hostile = "<b style=\"font-size:90px\">Big</b><img src=\"/etc/p.png\"> & co";
    TcustomSplashForm splash(hostile, QImage(), false);
    TteDynaMess box(mkError, hostile, {}, nullptr);
    for (QLabel* label :
         {splash.findChild<QLabel*>("splashTitle"), box.findChild<QLabel*>("messageText")}) {
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), hostile);
        // A label's text() gives back the raw string in either format, so the format has to be
        // checked as well.
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    }
    // The three tips cover markup, a lone "<" with a line break, and text that needs no escaping
    // at all.
    for (const QString& tip : {hostile, QString("a < b\nnext line"), QString("plain")}) {
        QTextDocument shown;
        // The tip is parsed as HTML here, so it only comes back letter for letter if plainTip
        // escaped it.
        shown.setHtml(plainTip(tip));
        EXPECT_EQ(shown.toPlainText().replace(QChar::LineSeparator, '\n'), tip);
        EXPECT_FALSE(shown.toHtml().contains("<img"));
    }
}

TEST(Dialogs, MessageBoxAndPasswordOpenOverTheWindow) {
    TMainReaderForm form({});
    form.setGeometry(30, 40, 500, 400);
    form.show();
    QApplication::processEvents();
    // The second pass leaves the application with no active window, where a dialog that looked for
    // its owner there would find none.
    for (bool active : {true, false}) {
        SCOPED_TRACE(active);
        if (active)
            form.activateWindow();
        else
            QApplication::setActiveWindow(nullptr);
        QApplication::processEvents();
        QWidget* owner = nullptr;
        QRect shownAt;
        // The message box and the password dialog block until closed, so this must be called
        // before each one. The zero timer fires inside the dialog's own event loop, notes the
        // owner and position, then rejects the dialog so that the blocked call returns.
        auto closeWhenShown = [&] {
            QTimer::singleShot(0, [&] {
                QWidget* dialog = QApplication::activeModalWidget();
                ASSERT_NE(dialog, nullptr);
                owner = dialog->parentWidget();
                shownAt = dialog->geometry();
                static_cast<QDialog*>(dialog)->reject();
            });
        };
        closeWhenShown();
        ShowMessageBox(mkInformation, "Over the window");
        EXPECT_EQ(owner, &form);
        EXPECT_TRUE(form.geometry().contains(shownAt.center()));

        // Cleared so that the owner noted for the message box can't satisfy the check on the
        // password dialog.
        owner = nullptr;
        closeWhenShown();
        EXPECT_FALSE(
            AskPassword("Karu eBook Reader - Password", "Enter the password:", true).accepted);
        EXPECT_EQ(owner, &form);
        EXPECT_TRUE(form.geometry().contains(shownAt.center()));
    }
}

TEST(Dialogs, PasswordEntryStopsAtOneHundredAndEnterConfirms) {
    TInputPEBForm form;
    form.setPrompt("Karu eBook Reader - Password", "Enter the password:", true);
    EXPECT_EQ(form.windowTitle(), "Karu eBook Reader - Password");
    EXPECT_EQ(form.entry()->echoMode(), QLineEdit::Password);
    form.show();
    // One key more than the limit is typed, and the 101st must be dropped without disturbing the
    // first 100.
    QTest::keyClicks(form.entry(), QString(101, 'x'));
    EXPECT_EQ(form.password().size(), 100);
    QTest::keyClick(form.entry(), Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);

    TInputPEBForm cancelled;
    cancelled.show();
    QTest::keyClick(cancelled.entry(), Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}

TEST(Dialogs, ConfirmationLayoutNeedsTheSameTextTwice) {
    DialogScript dialogs;
    TInputPEBForm form;
    form.setConfirmationLayout(true);
    form.show();
    // Only the first box is filled, so "one" is compared with an empty second box. The form must
    // report it and stay open.
    form.entry()->setText("one");
    form.accept();
    EXPECT_TRUE(form.isVisible()) << "the second box is empty";
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "You must enter the same password in both boxes.");
}

TEST(Dialogs, BookSplashFadesInBySteps) {
    TcustomSplashForm fading("Title", QImage(400, 200, QImage::Format_ARGB32), true);
    EXPECT_EQ(fading.opacity(), 0);
    // Each step adds 10, so 23 steps give 230. The next would give 240, which is over 239 and
    // becomes 255.
    for (int i = 0; i < 23; ++i) fading.fadeStep();
    EXPECT_EQ(fading.opacity(), 230);
    fading.fadeStep();
    EXPECT_EQ(fading.opacity(), 255) << "above 239 jumps to opaque";
    TcustomSplashForm opaque("Title", QImage(), false);
    EXPECT_EQ(opaque.opacity(), 255);
    // The width is 400 + 2 * 8 + 2 = 418, and the height is the three text heights plus the
    // picture, 2 * 6 and 2, which makes 304.
    EXPECT_EQ(TcustomSplashForm::fittedSize(QSize(400, 200), 30, 40, 20, QPoint(8, 6)),
              QSize(400 + 16 + 2, 30 + 40 + 20 + 200 + 12 + 2));
}

}  // namespace
}  // namespace qb::test
