// The window without a book: the start page with the recent books, dropping a book on
// the window, the Open dialog's filters, and reopening a book where it was left.
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QFileDialog>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QUrl>

#include "document/reading_positions.h"
#include "desktop/recent_books.h"
#include "display/page_view.h"
#include "document/reader_document.h"
#include "platform/user_folders.h"
#include "reader/navigator_view.h"
#include "reader/start_page.h"
#include "reader_fixtures.h"
#include "richtext/rvf_writer.h"
#include "richtext/sample_documents.h"

namespace qb::test {
namespace {

QString dataFile(const char* name) {
    // The name is appended without a separator, so the folder has to come with its own trailing
    // one.
    return GetAppDataFolder(kReaderDataFolder, false) + name;
}

// Settings and reading positions start empty and are removed afterwards.
struct FreshProfile {
    // Clearing at the start as well covers files left by a run that broke off. Tests declare the
    // profile first, so it is destroyed last and also removes what the windows write while
    // closing.
    FreshProfile() { clear(); }
    ~FreshProfile() { clear(); }
    static void clear() {
        QFile::remove(dataFile("qb_reader_tests.ini"));
        QFile::remove(dataFile("ReadingPositions.ini"));
    }
};

// Intro(1) | Notebook(2, closed) { Long(3, a long page) } | Last(4)
BookFixture longBook() {
    BookFixture f;
    f.allowEverything();
    f.page(nullptr, u"Intro");
    NoteNode* notebook = f.add(nullptr, nkNotebook, u"Notebook");
    NoteNode* longPage = f.page(notebook, u"Long");
    const rich::RichPage sample = rich::sampleRichPage();
    longPage->record.ContentFormat = 0;
    // The sample page is stored together with its styles and gives the view enough content to
    // scroll.
    longPage->record.ContentStream = rich::writeRvf(sample.document, &sample.styles);
    f.page(nullptr, u"Last");
    // Starting at Intro lets a test tell the book's own first note from a remembered one.
    f.book.initialNoteId = 1;
    return f;
}

void dropOn(QWidget* window, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // A drop follows only an accepted enter, as in a real drag. Both events are sent
    // synchronously, so the mime data on the stack outlives them.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(window, &enter);
    if (!enter.isAccepted()) return;
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(window, &drop);
}

TEST(StartPage, WithoutABookTheStartPageOffersOpenRecentAndDrop) {
    FreshProfile profile;
    DialogScript dialogs;
    BookFixture first = longBook(), second = longBook();
    const QString a = first.write("first.qbp"), b = second.write("second.qbx");
    // A real book at first: it has to open once to get onto the recent list before its file is
    // removed.
    const QString gone = first.write("gone.qbp");
    {
        // The inner scope destroys this window before the recent list is read back and a second
        // window starts from it.
        TMainReaderForm form({});
        form.show();
        EXPECT_FALSE(form.startPage()->isHidden());
        EXPECT_TRUE(form.findChild<QWidget*>("PanelRVE")->isHidden());
        EXPECT_EQ(form.startPage()->recentList()->count(), 0);
        EXPECT_NE(form.startPage()->findChild<QPushButton*>("OpenABook"), nullptr);

        dropOn(&form, first.writeRaw("notes.txt", "not a book"));
        EXPECT_EQ(form.document()->book(), nullptr) << "only .qbp and .qbx files are taken";
        // Opened in the order gone, b, a, so the list below reads a, b, gone.
        for (const QString& path : {gone, b, a}) form.openChosenBook(path);
        EXPECT_TRUE(form.startPage()->isHidden());
        EXPECT_FALSE(form.findChild<QWidget*>("PanelRVE")->isHidden());
    }
    QFile::remove(gone);
    EXPECT_EQ(readRecentBooks(dataFile("qb_reader_tests.ini")), (QStringList{a, b, gone}))
        << "most recent first";

    TMainReaderForm next({});
    next.show();
    QListWidget* list = next.startPage()->recentList();
    ASSERT_EQ(list->count(), 3);
    EXPECT_TRUE(list->item(0)->text().startsWith("first.qbp"));
    EXPECT_TRUE(list->item(2)->text().startsWith("gone.qbp" + StartPage::missingMark()));
    EXPECT_FALSE(list->item(2)->flags() & Qt::ItemIsEnabled) << "a missing book is marked";

    // Row 1 is the second book. Emitting the signal stands in for the user activating the row.
    emit list->itemActivated(list->item(1));
    ASSERT_NE(next.document()->book(), nullptr);
    EXPECT_EQ(next.FileName, b);

    dropOn(&next, a);
    EXPECT_EQ(next.FileName, a) << "a dropped book opens";
    dropOn(&next, gone);
    EXPECT_EQ(next.FileName, a);
    // The script has been collecting since the start of the test, so a count of one also shows
    // that the dropped text file and the earlier opens raised no message.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(gone)) << "the message names the file";
}

TEST(StartPage, OpenDialogOffersBooksFirstThenEachKindThenAllFiles) {
    FreshProfile profile;
    TMainReaderForm form({});
    QStringList filters;
    // OpenBookClick blocks while the dialog is open, so the check is queued beforehand and runs
    // inside the dialog's own event loop. Rejecting the dialog lets the call return, which is also
    // why capturing the local list by reference works.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        dialog->reject();
    });
    form.OpenBookClick();
    EXPECT_EQ(filters, (QStringList{"Books (*.qbp *.qbx)", "Quillbox Publication files (*.qbp)",
                                    "Quillbox files (*.qbx)", "All files (*)"}));
}

TEST(StartPage, ABookReopensWhereItWasLeft) {
    FreshProfile profile;
    DialogScript dialogs;
    BookFixture f = longBook();
    const QString path = f.write();
    int scrolled = 0;
    {
        TMainReaderForm form({path});
        // Both windows get the same size, because the scroll range depends on it and the positions
        // are compared exactly.
        form.resize(500, 300);
        form.show();
        QApplication::processEvents();
        EXPECT_EQ(form.vst()->focusedNode()->record.NoteId, 1) << "first open: the book's own";
        form.vst()->focusNode(form.document()->book()->notes.FindNoteById(3));
        // Zoom comes before scrolling because it changes the height of the page, and with it the
        // maximum that is halved next.
        form.document()->setZoom(130);
        form.rv()->scrollToPosition(form.rv()->maxScrollPosition() / 2);
        scrolled = form.rv()->scrollPosition();
        // If the page fitted the window, both positions would be 0 and the comparison at the end
        // would prove nothing.
        ASSERT_GT(scrolled, 0);
        form.close();
    }
    TMainReaderForm again({path});
    again.resize(500, 300);
    again.show();
    QApplication::processEvents();
    EXPECT_EQ(again.vst()->focusedNode()->record.NoteId, 3);
    // Notebook is stored closed, so it has to be opened for the page inside it to show in the
    // tree.
    EXPECT_TRUE(again.document()->book()->notes.FindNoteById(2)->expanded);
    EXPECT_EQ(again.document()->zoom(), 130);
    EXPECT_EQ(again.rv()->scrollPosition(), scrolled);
    EXPECT_EQ(again.document()->history().entries(), (std::vector<int32_t>{3}))
        << "the book starts there; it does not pass through its own initial note";
}

}  // namespace
}  // namespace qb::test
