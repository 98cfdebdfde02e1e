/*
 * Shows the reader's modal messages and its yes-or-no questions, or hands them to a function set
 * in their place. ShowMessageBox and AskYesNo both ask for that hook first, and no window appears
 * while one is set. Otherwise a message opens a fixed-size dialog with a coloured heading and a
 * help button, and a question opens a standard Qt box. The kind number picks heading, colour and
 * picture from one table, which also supplies the window titles of both boxes.
 */
#include "reader/message_box.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <array>

#include "controls/reading_theme.h"
#include "core/program_name.h"
#include "platform/reader_utilities.h"
#include "reader/dialog_owner.h"

namespace qb {
namespace {

// The colour is written as red, green and blue without alpha; QColor ignores the missing alpha and
// treats it as opaque.
struct KindLook {
    const char* heading;
    QRgb color;
    QStyle::StandardPixmap picture;
};

// The kind number is the index into this table, so the rows must stay in the order of the kinds.
constexpr std::array<KindLook, 4> kKinds{{
    {"Warning", 0xFF0000, QStyle::SP_MessageBoxWarning},
    {"Error", 0xFF8000, QStyle::SP_MessageBoxCritical},
    {"Information", 0x2FAF1D, QStyle::SP_MessageBoxInformation},
    {"Confirmation", 0x498DD8, QStyle::SP_MessageBoxQuestion},
}};

// A kind outside 0 to 3, such as -1 or 7, falls back to the first row, the warning. The limit 4
// has to grow with the table.
const KindLook& lookOf(int kind) {
    return kKinds[static_cast<size_t>(kind >= 0 && kind < 4 ? kind : 0)];
}

// A static inside the function is created on first use, so the hook can be set at any time, even
// before main starts.
MessageBoxHook& hook() {
    static MessageBoxHook h;
    return h;
}

}  // namespace

// Setting an empty hook brings the real dialogs back.
void setMessageBoxHook(MessageBoxHook h) {
    hook() = std::move(h);
}

QString TteDynaMess::headingOf(int kind) {
    return lookOf(kind).heading;
}
QString TteDynaMess::captionOf(int kind) {
    return QString(kProgramName) + " - " + headingOf(kind);
}

TteDynaMess::TteDynaMess(int kind, const QString& text, const QString& helpTopic, QWidget* owner)
    : QDialog(owner), helpTopic_(helpTopic) {
    const KindLook& look = lookOf(kind);
    setWindowTitle(captionOf(kind));
    setFixedSize(393, 216);

    auto* strip = new QFrame(this);
    strip->setAutoFillBackground(true);
    strip->setBackgroundRole(QPalette::Base);
    strip->setFixedHeight(53);
    auto* stripLayout = new QHBoxLayout(strip);
    auto* picture = new QLabel(strip);
    picture->setPixmap(style()->standardIcon(look.picture).pixmap(32, 32));
    auto* heading = new QLabel(look.heading, strip);
    QFont headingFont("Verdana");
    headingFont.setPixelSize(24);
    heading->setFont(headingFont);
    // The plain kind colour could be hard to read on a dark strip, so it is matched to the strip's
    // background. This happens once, when the box is built.
    const QColor ink = readableOn(QColor(look.color), strip->palette().color(QPalette::Base));
    heading->setStyleSheet(QString("color:%1;").arg(ink.name()));
    stripLayout->addWidget(picture);
    stripLayout->addWidget(heading, 1);

    auto* message = new QLabel(text, this);
    message->setObjectName("messageText");
    // Messages quote names and link targets from the book: never markup.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    // The height is tight: of the box's 216, the strip takes 53 and the text 97, which leaves 66
    // for the line, the buttons, the spacing and the bottom margin of 8. Text that needs more room
    // is cut off.
    message->setFixedSize(341, 97);
    QFont messageFont("MS Shell Dlg 2");
    messageFont.setPixelSize(13);
    message->setFont(messageFont);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    auto* help = new QPushButton("&Help", this);
    auto* ok = new QPushButton("&OK", this);
    ok->setDefault(true);
    // Closing the box by Escape or its title bar ends it with Qt's rejected result instead.
    connect(ok, &QPushButton::clicked, this, [this] { done(kMessageBoxOk); });
    connect(help, &QPushButton::clicked, this, &TteDynaMess::startHelp);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(strip);
    layout->addWidget(message, 1, Qt::AlignHCenter);
    layout->addWidget(line);
    layout->addLayout(buttons);
}

// The help program is looked up beside the reader's own program, and the button does nothing if it
// is not there. It runs detached, so it stays open after the box or the reader is closed.
void TteDynaMess::startHelp() {
    const QString program = QFileInfo(exePath()).absolutePath() + "/Help/doHelp";
    if (QFileInfo(program).isExecutable()) QProcess::startDetached(program, {helpTopic_});
}

// Blocks until the box is closed. A hook gets the kind and the text but not the help topic, and
// there is no beep.
int ShowMessageBox(int kind, const QString& text, const QString& helpTopic) {
    if (hook()) return hook()(kind, text);
    QApplication::beep();
    TteDynaMess box(kind, text, helpTopic, dialogOwner());
    const int result = box.exec();
    return result == kMessageBoxOk ? kMessageBoxOk : result;
}

// True only for a clear yes; with a hook, that is the OK result. "No" is the default button, so
// pressing Enter by reflex does not confirm, and closing the box counts as no too.
bool AskYesNo(const QString& question) {
    if (hook()) return hook()(mkConfirmation, question) == kMessageBoxOk;
    QMessageBox box(QMessageBox::Question, TteDynaMess::captionOf(mkConfirmation), question,
                    QMessageBox::Yes | QMessageBox::No, dialogOwner());
    // Qt would otherwise guess the format, and a question quoting a name with tags in it could be
    // shown as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace qb
