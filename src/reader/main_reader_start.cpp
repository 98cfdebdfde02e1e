// The window without a book (the start page, the recent books, dropping a book file on
// it) and the way back to where the user left each book.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>

#include "desktop/reader_settings.h"
#include "desktop/recent_books.h"
#include "display/page_view.h"
#include "document/reader_document.h"
#include "platform/user_folders.h"
#include "reader/main_reader_form.h"
#include "reader/message_box.h"
#include "reader/navigator_view.h"
#include "reader/start_page.h"

namespace qb {
namespace {

// The recent books are kept in the same file as the window settings, so this must name the path
// that LoadSettings reads.
QString settingsFile() {
    return settingsFilePath(GetAppDataFolder(kReaderDataFolder, false));
}

// Goes by the last suffix alone, in any case: "Novel.QBP" passes and "novel.qbp.zip" does not. The
// content is judged later, when the document opens the file.
bool isBookFileName(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == "qbp" || suffix == "qbx";
}

// The local book files among what is dragged over the window.
QStringList droppedBooks(const QMimeData* data) {
    QStringList books;
    if (!data || !data->hasUrls()) return books;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && isBookFileName(url.toLocalFile())) books << url.toLocalFile();
    return books;
}

}  // namespace

void TMainReaderForm::createStartPage(QWidget* pageArea) {
    startPage_ = new StartPage(pageArea);
    connect(startPage_, &StartPage::openRequested, this, &TMainReaderForm::OpenBookClick);
    connect(startPage_, &StartPage::bookChosen, this, &TMainReaderForm::openChosenBook);
    // Without this Qt sends the window no drag events, and dragEnterEvent and dropEvent are never
    // called.
    setAcceptDrops(true);
}

// Does nothing while a book is open. The list is read from the file each time, so it includes
// books remembered since the page was last shown.
void TMainReaderForm::showStartPage() {
    if (document_->book()) return;
    startPage_->setRecentBooks(readRecentBooks(settingsFile()));
    showOnlyPanel(startPage_);
}

// Returns true only when the book is loaded. A missing file is turned away first, before anything
// is done to the book now open.
bool TMainReaderForm::openNamedBook(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        ShowMessageBox(
            mkError,
            QString("The book \"%1\" could not be opened: the file does not exist.").arg(path));
        return false;
    }
    // Has to run before openFile, while the document still holds the old book and the view its
    // scroll position.
    saveReadingPosition();
    const Result<const Book*> loaded = document_->openFile(path);
    if (!loaded && loaded.error().code() == ErrorCode::NotABook) {
        ShowMessageBox(mkError, QString("The file \"%1\" is not a book.").arg(path));
        return false;
    }
    // Any other failure is passed on to LoadBook together with the result. The name and the recent
    // list are touched only after it succeeds, so a book that fails to open is not remembered.
    if (!LoadBook(loaded, path)) return false;
    FileName = path;
    saveInDataFolder("Your list of recent books", [&](const QString& folder) {
        return rememberRecentBook(settingsFilePath(folder), path);
    });
    const std::optional<ReadingPosition>& position = document_->startPosition();
    if (position && document_->page()) {
        // Before the window is on screen the page has no height to scroll in yet.
        const int scroll = position->scroll;
        rv_->scrollToPosition(scroll);
        // The number is copied into the lambda because it runs later, when the document's start
        // position may have changed. With rv_ as context, the call is dropped if the view is gone
        // by then.
        if (!isVisible())
            QTimer::singleShot(0, rv_, [this, scroll] { rv_->scrollToPosition(scroll); });
    }
    return true;
}

void TMainReaderForm::saveReadingPosition() {
    // A book without a loaded page is saved with position 0.
    if (document_->book())
        document_->saveReadingPosition(document_->page() ? rv_->scrollPosition() : 0);
}

// Makes the folder if needed and runs save only when that worked. Either way one result goes to
// saveReports_, so a folder that cannot be made is reported like a failed write.
void TMainReaderForm::saveInDataFolder(
    const QString& what, const std::function<Result<int64_t>(const QString& folder)>& save) {
    const Result<QString> folder = makeAppDataFolder(kReaderDataFolder);
    saveReports_.report(what, folder ? save(folder.value()) : Result<int64_t>(folder.error()));
}

void TMainReaderForm::dragEnterEvent(QDragEnterEvent* event) {
    // An enter event that is not accepted gets no drop, so other files show as refused while still
    // being dragged.
    if (!droppedBooks(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TMainReaderForm::dropEvent(QDropEvent* event) {
    const QStringList books = droppedBooks(event->mimeData());
    if (books.isEmpty()) return;
    event->acceptProposedAction();
    // One window holds one book, so only the first is opened: from "a.txt", "b.qbp" and "c.qbx" it
    // is "b.qbp".
    openChosenBook(books.front());
}

}  // namespace qb
