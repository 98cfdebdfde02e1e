// The window's contacts with the desktop: "Save as an EXE...", the book's web site and
// e-mail address, the logo, and the About box.
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include "book/book.h"
#include "core/code_page.h"
#include "core/program_name.h"
#include "desktop/about_form.h"
#include "desktop/save_as_exe.h"
#include "display/links.h"
#include "document/reader_document.h"
#include "platform/reader_utilities.h"
#include "reader/command_line.h"
#include "reader/dialog_owner.h"
#include "reader/main_reader_form.h"
#include "reader/message_box.h"

namespace qb {

// Adds to menus that already exist, so it needs fileMenu_, logo_ and the half-filled pop-up menu.
// Help is created here, after the other menus, and so stands last in the menu bar.
void TMainReaderForm::createDesktopCommands(QMenu* pagePopup) {
    ReaderActions& a = actions_;
    a.TBItem18 = pagePopup->addAction("Save as an EXE...");
    // Both menus share this one action, so the switch shows or hides the command in both at once.
    a.TBItem18->setVisible(HasSwitch(arguments_, "-canexe"));
    // Index 0 is Open and index 1 the separator after it, so the item goes directly below Open. If
    // there were no index 1, value() would give null and insertAction would append the item.
    fileMenu_->insertAction(fileMenu_->actions().value(1), a.TBItem18);
    connect(a.TBItem18, &QAction::triggered, this, &TMainReaderForm::TBItem18Click);
    a.TBItem54 = addCommand("Web Site", {}, &TMainReaderForm::TBItem54Click);
    a.TBItem55 = addCommand("Customer &Support E-mail", {}, &TMainReaderForm::TBItem55Click);
    a.actAbout = addCommand(QString("&About ") + kProgramName, QKeySequence(Qt::Key_F1),
                            &TMainReaderForm::showAboutBox);
    QMenu* help = menuBar()->addMenu("&Help");
    help->addAction(a.TBItem54);
    help->addAction(a.TBItem55);
    help->addSeparator();
    help->addAction(a.actAbout);
    // A QLabel has no clicked signal, so eventFilter watches its mouse events instead.
    logo_->installEventFilter(this);
}

void TMainReaderForm::TBItem18Click() {
    if (!canSaveAsExe(FileName)) return;
    QFileDialog dialog(this, {}, QFileInfo(FileName).absolutePath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter("EXE Files (*.exe)");
    // A name typed without a suffix gets one: "novel" is saved as "novel.exe".
    dialog.setDefaultSuffix("exe");
    dialog.selectFile(proposedExeName(FileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString error =
        writeSelfContainedCopy(exePath(), FileName, dialog.selectedFiles().front());
    // An empty string means there is nothing to report, so success passes silently.
    if (!error.isEmpty()) ShowMessageBox(mkError, error);
}

// The book stores its addresses as ANSI bytes, which are decoded and trimmed before launching.
// AskYesNo is handed over for any question to the user, and a returned text is shown as an error.
void TMainReaderForm::openBookAddress(const std::string& address) {
    if (std::optional<QString> failure =
            LaunchUrl(QString::fromStdU16String(decodeAnsi(address)).trimmed(), AskYesNo))
        ShowMessageBox(mkError, *failure);
}

void TMainReaderForm::TBItem54Click() {
    // Without an open book the command does nothing.
    if (const Book* book = document_->book()) openBookAddress(book->properties.WebAddress);
}

void TMainReaderForm::TBItem55Click() {
    if (const Book* book = document_->book()) openBookAddress(book->properties.EMailAddress);
}

void TMainReaderForm::PanelLogoClick() {
    const Book* book = document_->book();
    // 1 opens the web address, 2 the e-mail address and 3 runs MMButton1Click. With 0, which also
    // stands for no book, or any other number, a click has no effect.
    const int link = book ? book->properties.LogoLink : 0;
    if (link == 1) TBItem54Click();
    if (link == 2) TBItem55Click();
    if (link == 3) MMButton1Click();
}

void TMainReaderForm::showAboutBox() {
    TAboutForm about(readMemoryStatus(), dialogOwner());
    // exec() returns only when the box is closed, so the form can live on the stack.
    about.exec();
}

bool TMainReaderForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == logo_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        PanelLogoClick();
    // The event is passed on even after a logo click, so the label still gets its own mouse
    // release.
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace qb
