// Loading a book into the window, applying its properties, and the Open command.
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "controls/plain_tip.h"
#include "controls/window_palette.h"
#include "controls/windows_color.h"
#include "core/code_page.h"
#include "core/program_name.h"
#include "display/page_view.h"
#include "document/reader_document.h"
#include "platform/reader_utilities.h"
#include "reader/builtin_icons.h"
#include "reader/command_line.h"
#include "reader/main_reader_form.h"
#include "reader/message_box.h"
#include "reader/navigator_view.h"
#include "reader/notice_bar.h"
#include "reader/splash_forms.h"

namespace qb {
namespace {

QString fromAnsi(const std::string& bytes) {
    return QString::fromStdU16String(decodeAnsi(bytes));
}

QString damagedBookMessage(const QString& fileName, const Error& error) {
    return QString("The book \"%1\" could not be opened: %2 (at byte %3).")
        .arg(QFileInfo(fileName).fileName(), QString::fromStdString(error.detail()))
        .arg(error.offset());
}

std::vector<QIcon> navigatorImageList(const std::vector<QImage>& noteIcons) {
    std::vector<QIcon> icons = builtinNavigatorIcons();
    for (const QImage& icon : noteIcons) icons.emplace_back(QPixmap::fromImage(icon));
    return icons;
}

// Without a book the window offers what a book with every switch on would.
const Book& noBook() {
    static const Book none = [] {
        Book b;
        b.properties.switchEverythingOn();
        return b;
    }();
    return none;
}

}  // namespace

bool TMainReaderForm::LoadBookFile(const QString& path) {
    if (!QFileInfo(path).isFile()) return false;
    return LoadBook(document_->openFile(path), path);
}

bool TMainReaderForm::LoadOwnBook() {
    const QString self = exePath();
    return LoadBook(document_->openOwnBook(self), self);
}

void TMainReaderForm::reopenBook() {
    const QString file = document_->filePath();
    if (file.isEmpty() || file == exePath())
        LoadOwnBook();
    else
        openNamedBook(file);
}

// The book the command line names, else the one appended to the reader itself. A named
// file that is missing or not a book is reported: the person asked for it by name.
void TMainReaderForm::openStartBook() {
    const QString named =
        bookArgumentOf(arguments_, [](const QString& path) { return QFileInfo(path).isFile(); });
    if (!named.isEmpty())
        openNamedBook(named);
    else if (HasOwnBook(exePath().toStdString()))
        LoadOwnBook();
}

// A book that is not a book, a cancelled password or a wrong one keep the previous
// book; so does a damaged one, which the user is told about with the file's name.
bool TMainReaderForm::LoadBook(const Result<const Book*>& loaded, const QString& fileName) {
    if (loaded) return true;
    switch (loaded.error().code()) {
        case ErrorCode::NotABook:
        case ErrorCode::NeedsPassword:
            break;
        case ErrorCode::WrongPassword:
            ShowMessageBox(mkError, kWrongPasswordMessage);
            break;
        default:
            ShowMessageBox(mkError, damagedBookMessage(fileName, loaded.error()));
    }
    return false;
}

// The document has just swapped in a new book: the navigator starts over from it.
void TMainReaderForm::showBook() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Book& book = *document_->book();
    vst_->clearNavigatorSelection();
    showOnlyPanel(panelRVE_);  // the start page goes; the book's first note is shown next
    NavigatorModel* model = vst_->navigatorModel();
    const NavigatorFont& nf = book.navigatorFont;
    QFont font(fromAnsi(nf.Name));
    font.setPointSize(nf.Size > 0 ? nf.Size : 8);
    font.setBold(nf.Bold);
    font.setItalic(nf.Italic);
    font.setUnderline(nf.Underline);
    font.setStrikeOut(nf.StrikeOut);
    model->setBaseFont(font);
    vst_->setFont(font);
    model->setImageList(navigatorImageList(document_->noteIcons()));
    model->setTree(&book.notes);
    vst_->applyExpansion();
    if (NoteNode* initial = document_->focusedNote()) {
        vst_->focusNodeQuietly(initial);
        vst_->scrollTo(model->indexOf(initial), QAbstractItemView::PositionAtCenter);
    }
    applyNavigatorLook();
    QApplication::restoreOverrideCursor();
}

// The navigator's text and background are the book's own colours, shown dark in the dark.
void TMainReaderForm::showNavigatorColors() {
    const NavigatorFont& nf = document_->book()->navigatorFont;
    QColor text = windowsColor(nf.Color);
    QColor back = windowsColor(nf.BackColor);
    if (readingColors().dark) {
        back = darkBackgroundColor(back);
        text = readableOn(darkReadingColor(text), back);
    }
    vst_->setNavigatorColors(text, back);
    vst_->navigatorModel()->setDarkColors(readingColors().dark ? back : QColor());
}

void TMainReaderForm::applyNavigatorLook() {
    const Book& book = *document_->book();
    showNavigatorColors();
    if (!book.hasNavigatorBackground) return;  // older books keep the previous picture
    QPixmap picture;
    if (!book.navigatorBackground.empty())
        picture.loadFromData(book.navigatorBackground.data(),
                             static_cast<uint>(book.navigatorBackground.size()), "BMP");
    vst_->setBackgroundPicture(picture);
}

void TMainReaderForm::ApplyBookProperties(bool fromShowHandler) {
    const Book& book = document_->book() ? *document_->book() : noBook();
    const TBookProperties& p = book.properties;
    logo_->setCursor(p.LogoLink == 0 ? Qt::ArrowCursor : Qt::PointingHandCursor);
    switch (p.LogoLink) {
        case 1:
            logo_->setToolTip(plainTip(fromAnsi(p.WebAddress)));
            break;
        case 2:
            logo_->setToolTip(plainTip(fromAnsi(p.EMailAddress)));
            break;
        case 3:
            logo_->setToolTip("About...");
            break;
        default:
            logo_->setToolTip({});
    }
    mainToolbar_->setVisible(p.showMainToolbar());
    // A book may start with the navigator collapsed; otherwise it is as the user left
    // it. Either way the user's own choice is what the settings keep.
    showNavigator(!p.navigatorStartsCollapsed() && !navigatorHiddenByUser_);
    const ReaderActions& a = actions_;
    a.actShowMainToolbar->setChecked(p.showMainToolbar());
    a.actToggleNavigator->setChecked(!navigatorCollapsed());

    rv_->setAllowSelection(p.allowCopy());
    a.popCopy->setVisible(p.allowCopy());
    if (QWidget* toggle = mainToolbar_->widgetForAction(a.actToggleNavigator))
        toggle->setVisible(p.allowNavigatorToggle());
    for (QToolButton* b :
         {buttons_.MMButtonZoomOut, buttons_.MMButtonZoomNormal, buttons_.MMButtonZoomIn})
        b->setEnabled(p.allowZoom());

    for (QAction* zoom : {a.actZoomIn, a.actZoomOut, a.actZoomNormal})
        zoom->setEnabled(p.allowZoom());
    a.actToggleNavigator->setEnabled(p.allowNavigatorToggle());
    a.actCopy->setEnabled(p.allowCopy());
    a.actSelectAll->setEnabled(p.allowCopy());
    applyBookmarkAndFindSwitches();
    applyPrintSwitch();

    if (book.logoPicture.size() > 2) {
        QPixmap logo;
        logo.loadFromData(book.logoPicture.data(), static_cast<uint>(book.logoPicture.size()),
                          "BMP");
        logo_->setPixmap(logo);
        logoToolbar_->setVisible(!logo.isNull());
    }
    if (book.splashPicture.size() > 2) showBookSplash(fromShowHandler);
    setWindowTitle(p.Title.empty() ? QString(kProgramName) : fromAnsi(p.Title));
}

void TMainReaderForm::showBookSplash(bool fromShowHandler) {
    const Book& book = *document_->book();
    QImage picture;
    picture.loadFromData(book.splashPicture.data(), static_cast<int>(book.splashPicture.size()));
    TcustomSplashForm splash(fromAnsi(book.properties.Title), picture,
                             book.properties.splashFadeIn(), this);
    showingBookSplash_ = true;
    const bool wasVisible = isVisible();
    if (!fromShowHandler) hide();
    const int result = splash.exec();
    if (!fromShowHandler && wasVisible) show();
    showingBookSplash_ = false;
    if (result != QDialog::Accepted) QTimer::singleShot(0, this, &QWidget::close);
}

void TMainReaderForm::OpenBookClick() {
    QFileDialog dialog(this, QString(kProgramName) + " - Open a file", openDialogFolder_);
    dialog.setDefaultSuffix("qbp");
    const QStringList filters{"Books (*.qbp *.qbx)", "Quillbox Publication files (*.qbp)",
                              "Quillbox files (*.qbx)", "All files (*)"};
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(openDialogFilterIndex_ - 1, filters[0]));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    openDialogFilterIndex_ = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    openChosenBook(dialog.selectedFiles().front());
}

bool TMainReaderForm::openChosenBook(const QString& path) {
    openDialogFolder_ = QFileInfo(path).absolutePath();
    const bool opened = openNamedBook(path);
    if (opened) ApplyBookProperties();
    UpdatePageStatus();
    return opened;
}

}  // namespace qb
