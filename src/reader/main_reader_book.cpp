// Loading a book into the window, applying its properties, and the Open command.
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "controls/windows_color.h"
#include "core/code_page.h"
#include "display/page_view.h"
#include "document/zoom.h"
#include "platform/reader_utilities.h"
#include "reader/builtin_icons.h"
#include "reader/input_password_dialog.h"
#include "reader/main_reader_form.h"
#include "reader/message_box.h"
#include "reader/navigator_view.h"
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

}  // namespace

void TMainReaderForm::resetImageList() {
    ImageListTree = builtinNavigatorIcons();
}

std::optional<int32_t> TMainReaderForm::addNoteIcon(const std::vector<uint8_t>& icon) {
    QImage image;
    if (!image.loadFromData(icon.data(), static_cast<int>(icon.size()), "ICO")) return std::nullopt;
    ImageListTree.emplace_back(QPixmap::fromImage(image));
    return static_cast<int32_t>(ImageListTree.size() - 1);
}

bool TMainReaderForm::LoadBookFile(const QString& path) {
    if (!QFileInfo(path).isFile()) return false;
    return LoadBook(
        [path](const LoadOptions& o) { return qb::LoadBookFile(path.toStdString(), o); }, path);
}

bool TMainReaderForm::LoadOwnBook() {
    const QString self = exePath();
    return LoadBook([self](const LoadOptions& o) { return qb::LoadOwnBook(self.toStdString(), o); },
                    self);
}

// A book that is not a book, a cancelled password or a wrong one keep the previous
// book; so does a damaged one, which the user is told about with the file's name.
bool TMainReaderForm::LoadBook(const std::function<Result<Book>(const LoadOptions&)>& load,
                               const QString& fileName) {
    resetImageList();
    gate.forget();
    LoadOptions options;
    options.addIcon = [this](const std::vector<uint8_t>& icon) { return addNoteIcon(icon); };
    Result<Book> result = load(options);
    if (!result && result.error().code() == ErrorCode::NeedsPassword) {
        const AskedPassword typed = AskPassword(
            QString::fromStdString(
                bookPasswordCaption(DetectBookFileVersion(fileName.toStdString()).value_or(0))),
            "Enter the password:", true);
        if (!typed.accepted) return false;
        options.password = typed.text;
        result = load(options);
    }
    if (!result) {
        switch (result.error().code()) {
            case ErrorCode::NotABook:
                break;
            case ErrorCode::WrongPassword:
                ShowMessageBox(mkError, "The password you entered was incorrect.");
                break;
            default:
                ShowMessageBox(mkError, damagedBookMessage(fileName, result.error()));
        }
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    takeBook(std::move(result).value());
    QApplication::restoreOverrideCursor();
    return true;
}

void TMainReaderForm::takeBook(Book&& loaded) {
    auto next = std::make_unique<Book>(std::move(loaded));
    BookProperties = next->properties;
    SplashPicture = next->splashPicture;
    LogoPicture = next->logoPicture;
    if (next->version >= 30) Flags = next->flags;
    RichTextNoteCount = next->RichTextNoteCount;
    OtherNoteCount = next->OtherNoteCount;
    history.clear();

    Loading = true;
    vst_->clearNavigatorSelection();
    NavigatorModel* model = vst_->navigatorModel();
    const NavigatorFont& nf = next->navigatorFont;
    QFont font(fromAnsi(nf.Name));
    font.setPointSize(nf.Size > 0 ? nf.Size : 8);
    font.setBold(nf.Bold);
    font.setItalic(nf.Italic);
    font.setUnderline(nf.Underline);
    font.setStrikeOut(nf.StrikeOut);
    model->setBaseFont(font);
    vst_->setFont(font);
    model->setTree(&next->notes);
    book_ = std::move(next);  // the previous book goes only now that nothing shows it
    vst_->applyExpansion();
    NoteNode* initial = book_->notes.focused();
    if (initial) vst_->focusNodeQuietly(initial);
    applyNavigatorLook();
    Loading = false;

    if (!initial) return;
    vst_->scrollTo(model->indexOf(initial), QAbstractItemView::PositionAtCenter);
    if (initial->record.hasPassword() && !gate.isOpen(*initial)) {
        panelRVE_->setVisible(false);
        if (!CheckNotePassword(initial)) return;
    }
    vstFocusChanged(initial);
}

void TMainReaderForm::applyNavigatorLook() {
    const NavigatorFont& nf = book_->navigatorFont;
    vst_->setNavigatorColors(windowsColor(nf.Color, QApplication::palette()),
                             windowsColor(nf.BackColor, QApplication::palette()));
    if (!book_->hasNavigatorBackground) return;  // older books keep the previous picture
    QPixmap picture;
    if (!book_->navigatorBackground.empty())
        picture.loadFromData(book_->navigatorBackground.data(),
                             static_cast<uint>(book_->navigatorBackground.size()), "BMP");
    vst_->setBackgroundPicture(picture);
}

void TMainReaderForm::ApplyBookProperties(bool fromShowHandler) {
    const TBookProperties& p = BookProperties;
    logo_->setCursor(p.LogoLink == 0 ? Qt::ArrowCursor : Qt::PointingHandCursor);
    switch (p.LogoLink) {
        case 1:
            logo_->setToolTip(fromAnsi(p.WebAddress));
            break;
        case 2:
            logo_->setToolTip(fromAnsi(p.EMailAddress));
            break;
        case 3:
            logo_->setToolTip("About...");
            break;
        default:
            logo_->setToolTip({});
    }
    mainToolbar_->setVisible(p.showMainToolbar());
    if (p.navigatorStartsCollapsed()) splitter_->setSizes({0, splitter_->width()});
    action("actShowMainToolbar")->setChecked(p.showMainToolbar());
    action("actToggleNavigator")->setChecked(!navigatorCollapsed());

    rv_->setAllowSelection(p.allowCopy());
    findChild<QAction*>("popCopy")->setVisible(p.allowCopy());
    if (QWidget* toggle = mainToolbar_->widgetForAction(action("actToggleNavigator")))
        toggle->setVisible(p.allowNavigatorToggle());
    for (const char* name : {"MMButtonZoomOut", "MMButtonZoomNormal", "MMButtonZoomIn"})
        statusButton(name)->setEnabled(p.allowZoom());

    for (const char* name : {"actZoomIn", "actZoomOut", "actZoomNormal"})
        action(name)->setEnabled(p.allowZoom());
    action("actToggleNavigator")->setEnabled(p.allowNavigatorToggle());
    action("actCopy")->setEnabled(p.allowCopy());
    action("actSelectAll")->setEnabled(p.allowCopy());
    if (!p.allowZoom()) ZoomPercent = kZoomNormal;

    if (LogoPicture.size() > 2) {
        QPixmap logo;
        logo.loadFromData(LogoPicture.data(), static_cast<uint>(LogoPicture.size()), "BMP");
        logo_->setPixmap(logo);
        logoToolbar_->setVisible(!logo.isNull());
    }
    if (SplashPicture.size() > 2) showBookSplash(fromShowHandler);
    setWindowTitle(p.Title.empty() ? QString("Karu eBook Reader") : fromAnsi(p.Title));
}

void TMainReaderForm::showBookSplash(bool fromShowHandler) {
    QImage picture;
    picture.loadFromData(SplashPicture.data(), static_cast<int>(SplashPicture.size()));
    TcustomSplashForm splash(fromAnsi(BookProperties.Title), picture, BookProperties.splashFadeIn(),
                             this);
    showingBookSplash_ = true;
    const bool wasVisible = isVisible();
    if (!fromShowHandler) hide();
    const int result = splash.exec();
    if (!fromShowHandler && wasVisible) show();
    showingBookSplash_ = false;
    if (result != QDialog::Accepted) QTimer::singleShot(0, this, &QWidget::close);
}

void TMainReaderForm::OpenBookClick() {
    QFileDialog dialog(this, "Karu eBook Reader - Open a file", openDialogFolder_);
    dialog.setDefaultSuffix("qbp");
    const QStringList filters{"Quillbox Publication files (*.qbp)", "Quillbox files (*.qbx)"};
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(openDialogFilterIndex_ - 1, filters[0]));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    openDialogFilterIndex_ = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    openChosenBook(dialog.selectedFiles().front());
}

void TMainReaderForm::openChosenBook(const QString& path) {
    openDialogFolder_ = QFileInfo(path).absolutePath();
    if (LoadBookFile(path)) {
        FileName = path;
        ApplyBookProperties();
    }
    UpdatePageStatus();
}

}  // namespace qb
