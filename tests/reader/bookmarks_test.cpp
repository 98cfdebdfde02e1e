// The Bookmarks tab through the window: adding, the jump, deleting, renaming in place,
// and the bookmarks file as the window reads and writes it.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cerrno>

#include "core/safe_save.h"
#include "display/page_view.h"
#include "document/bookmark_store.h"
#include "platform/karu_registry.h"
#include "platform/user_folders.h"
#include "reader/bookmarks_view.h"
#include "reader/navigator_view.h"
#include "reader_fixtures.h"

namespace qb::test {
namespace {

QString bookmarksFile() {
    return bookmarksFilePath(GetAppDataFolder(kReaderDataFolder, true));
}

// A missing file and an empty one both give an empty array, so a test that compares contents must
// first check that there were some.
QByteArray bookmarksBytes() {
    QFile file(bookmarksFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Two hundred paragraphs are far more than the small test window shows, so scroll positions such
// as 300 can really be reached.
std::vector<uint8_t> longPage(const std::string& word) {
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Verdana;}}\\f0\\fs20 ";
    for (int line = 0; line < 200; ++line) rtf += word + " " + std::to_string(line) + "\\par ";
    rtf += "}";
    return {rtf.begin(), rtf.end()};
}

// Pages 1 and 2 long enough to scroll, 3 a drawing, 4 a page with a long name.
struct BookmarkFixture {
    // The window is declared last and so destroyed first, while the book fixture and the scripted
    // dialogs still exist.
    BookFixture f;
    DialogScript dialogs;
    std::unique_ptr<TMainReaderForm> form;

    // The bookmarks file outlives a single test, so it is removed before any window can read it.
    // Notes are numbered in the order they are added: the pages One and Two are 1 and 2, the
    // drawing is 3 and the page with a hundred x's is 4. The tests use these numbers directly, so
    // a new note belongs at the end.
    explicit BookmarkFixture(bool allowBookmarks = true) {
        QFile::remove(bookmarksFile());
        f.allowEverything();
        f.book.properties.AllowBookmarks = allowBookmarks ? 1 : 0;
        for (const char16_t* name : {u"One", u"Two"}) {
            NoteNode* page = f.page(nullptr, name);
            page->record.ContentFormat = kContentRtf;
            page->record.ContentStream = longPage("line");
        }
        f.add(nullptr, nkDrawing, u"Drawing");
        f.page(nullptr, std::u16string(100, u'x'));
        f.book.initialNoteId = 1;
    }
    // Calling this a second time stands for closing the book and reading it again. The new window
    // is built before the assignment destroys the old one, so what it shows must already have been
    // saved, not written as the old window goes away.
    void open() {
        form = std::make_unique<TMainReaderForm>(QStringList{f.write()});
        form->ApplyBookProperties();
        form->resize(420, 300);
        form->show();
        QApplication::processEvents();
    }
    void focus(int32_t id) {
        form->vst()->focusNode(form->document()->book()->notes.FindNoteById(id));
    }
    BookmarksView* list() const { return form->vstBookmarks(); }
    // This refers to the model of the current window, so a reference kept across open() would
    // dangle.
    const std::vector<TBookmarkRecord>& rows() const { return list()->bookmarkModel()->rows(); }
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (const TBookmarkRecord& b : rows()) n.push_back(b.Name);
        return n;
    }
    // Bookmarks of page 1 at 300 and page 2 at 50 (shown), on the Bookmarks tab.
    void addTwoAndShowTheList() {
        // Page 2 is added last and stays shown at 50, which lets a test that follows the first
        // bookmark see both the note and the position change.
        addAt(1, 300);
        addAt(2, 50);
        // If the page could not scroll this far, the later checks of the position would mean
        // nothing. A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(form->rv()->scrollPosition(), 50);
        form->navigatorTabs()->setCurrentWidget(list());
        QApplication::processEvents();
    }
    // The order matters: the bookmark takes the note and the scroll position shown at the moment
    // of the command. With no name scripted, the dialog script accepts the proposed one, the
    // note's name.
    void addAt(int32_t id, int scroll) {
        focus(id);
        form->rv()->scrollToPosition(scroll);
        form->MMButton4Click();
    }
};

// The book's own bookmark has Origin 0 and comes first; those the user adds have Origin 1 and
// follow it. The second open() shows that the name, note and position of the added ones come back
// from the file.
TEST(Bookmarks, AddedBookmarksAreSavedAndReadBackAfterTheBooksOwn) {
    BookmarkFixture b;
    TBookmarkRecord own;
    own.Name = "Chapter";
    own.NoteId = 2;
    b.f.book.bookmarks.push_back(own);
    b.open();
    EXPECT_EQ(b.names(), std::vector<std::string>{"Chapter"});

    // Note 3 is the drawing. The refused command must not even create the bookmarks file.
    b.focus(3);
    b.form->MMButton4Click();
    EXPECT_EQ(b.rows().size(), 1u) << "a drawing gets no bookmark";
    EXPECT_FALSE(QFile::exists(bookmarksFile()));

    b.addAt(1, 300);
    b.addAt(4, 0);
    // The name of note 4 has 100 characters and the bookmark keeps the first 80.
    ASSERT_EQ(b.names(), (std::vector<std::string>{"Chapter", "One", std::string(80, 'x')}));
    EXPECT_EQ(b.rows()[1].LastTopRow, 300);
    EXPECT_EQ(b.rows()[1].NoteId, 1);
    EXPECT_EQ(b.list()->currentIndex().row(), 2) << "the new row is the focused one";

    BookmarkListModel* model = b.list()->bookmarkModel();
    // The two kinds of row are told apart by sight: the book's own has no icon and a white ground,
    // an added one has an icon and a grey ground.
    EXPECT_TRUE(model->data(model->index(0), Qt::DecorationRole).isNull());
    EXPECT_FALSE(model->data(model->index(1), Qt::DecorationRole).isNull());
    EXPECT_EQ(model->data(model->index(0), Qt::BackgroundRole).value<QColor>(), Qt::white);
    EXPECT_EQ(model->data(model->index(1), Qt::BackgroundRole).value<QColor>(),
              QColor(0xEE, 0xEE, 0xEE));

    b.open();
    EXPECT_EQ(b.names(), (std::vector<std::string>{"Chapter", "One", std::string(80, 'x')}));
    EXPECT_EQ(b.rows()[1].LastTopRow, 300);
    EXPECT_EQ(b.rows()[1].Origin, 1);
    EXPECT_EQ(b.rows()[0].Origin, 0);
}

// Ctrl+D asks for the name, the note's proposed: Enter takes it, a typed name
// replaces it, Escape adds nothing.
TEST(Bookmarks, CtrlDAsksForTheName) {
    BookmarkFixture b;
    b.open();
    b.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.form.get()));
    b.dialogs.bookmarkNames = {std::nullopt, QString("Chosen")};
    // The script answers the first press with Escape and the second with "Chosen". The third finds
    // no answer left and takes the proposed "One", so three presses leave two bookmarks.
    for (int i = 0; i < 3; ++i) QTest::keyClick(b.form.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(b.names(), (std::vector<std::string>{"Chosen", "One"}));
    EXPECT_EQ(b.dialogs.proposedBookmarkNames, (std::vector<QString>{"One", "One", "One"}));
}

TEST(Bookmarks, TheNameDialogProposesTheNotesNameSelected) {
    // Clearing the hook brings up the real dialog instead of a scripted answer.
    setAskBookmarkNameHook({});
    QWidget owner;
    std::optional<QString> typed;
    // askBookmarkName does not return until its dialog closes, so the typing is queued beforehand
    // and runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* edit = dialog->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), "Chapter one");
        EXPECT_EQ(edit->selectedText(), "Chapter one") << "typing replaces it";
        QTest::keyClicks(edit, "Mine");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    typed = askBookmarkName(&owner, "Chapter one");
    EXPECT_EQ(typed, QString("Mine"));
}

// A click, Enter or a double-click on a row goes to its note, scrolled as it was kept;
// the selected row is drawn as selected.
TEST(Bookmarks, AClickOrEnterShowsTheNoteAtItsScrollPosition) {
    BookmarkFixture b;
    b.open();
    b.addTwoAndShowTheList();
    // Row 0 is page 1 at 300 and row 1 is page 2 at 50. The rectangle is valid only now that the
    // tab is shown and laid out.
    const QRect first = b.list()->visualRect(b.list()->bookmarkModel()->index(0));
    QTest::mouseClick(b.list()->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(b.form->vst()->focusedNode()->record.NoteId, 1);
    EXPECT_EQ(b.form->rv()->scrollPosition(), 300);
    const QImage selected = b.list()->viewport()->grab(first).toImage();
    EXPECT_NE(selected.pixelColor(first.width() / 2, 2), QColor(Qt::white))
        << "the selected row is marked";

    // Page 1 is shown after the click, so Enter on row 1 has to change the note as well as the
    // position.
    b.list()->setFocus();
    b.list()->setCurrentIndex(b.list()->bookmarkModel()->index(1));
    QTest::keyClick(b.list(), Qt::Key_Return);
    EXPECT_EQ(b.form->vst()->focusedNode()->record.NoteId, 2);
    EXPECT_EQ(b.form->rv()->scrollPosition(), 50);
}

TEST(Bookmarks, DoubleClickShowsTheNoteAtItsScrollPosition) {
    BookmarkFixture b;
    b.open();
    b.addTwoAndShowTheList();
    b.list()->setCurrentIndex(b.list()->bookmarkModel()->index(0));
    const QRect row = b.list()->visualRect(b.list()->currentIndex());
    // A double-click is a click, then the second press.
    QTest::mouseClick(b.list()->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(b.list()->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(b.form->vst()->focusedNode()->record.NoteId, 1);
    EXPECT_EQ(b.form->rv()->scrollPosition(), 300);

    // The note stays the same here, so only the scroll position can show that the bookmark was
    // followed.
    b.form->rv()->scrollToPosition(10);
    b.form->followBookmark(0);
    EXPECT_EQ(b.form->rv()->scrollPosition(), 300) << "also when the note is already shown";
}

TEST(Bookmarks, ABookmarkOfAMissingNoteDoesNothing) {
    BookmarkFixture b;
    {
        // The entries are written by hand because the window would not create them: note 99 is not
        // in the book, and a drawing gets no bookmark. Entries in the file count from 1, rows in
        // the list from 0. The block ends before the window opens.
        TkaruRegistry r(bookmarksFile());
        r.OpenKey("book.qbp", true);
        r.WriteInteger("Bookmarks.Count", 2);
        r.WriteString("Bookmarks.Name.1", "Gone");
        r.WriteInteger("Bookmarks.NoteId.1", 99);
        r.WriteString("Bookmarks.Name.2", "The drawing");
        r.WriteInteger("Bookmarks.NoteId.2", 3);
        ASSERT_TRUE(r.UpdateFile().ok());
    }
    b.open();
    // Page 2 is not the note the book opens with, so a jump back to the start would be noticed
    // too.
    b.focus(2);
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        b.form->followBookmark(row);
        EXPECT_EQ(b.form->vst()->focusedNode()->record.NoteId, 2);
    }
}

TEST(Bookmarks, AFullDiskIsToldOnceAndTheFileKeepsWhatItHad) {
    BookmarkFixture b;
    b.open();
    b.addAt(1, 0);
    const QByteArray before = bookmarksBytes();
    ASSERT_FALSE(before.isEmpty());
    // Each save step now reports a full disk, so both bookmarks added below fail to save, yet only
    // the first failure may show a message.
    setSaveStepHook([](SaveStep) { return ENOSPC; });
    b.addAt(2, 0);
    b.addAt(1, 300);
    setSaveStepHook({});
    ASSERT_EQ(b.dialogs.messages.size(), 1u) << "not once per bookmark";
    EXPECT_EQ(b.dialogs.messages[0].kind, mkError);
    EXPECT_EQ(b.dialogs.messages[0].text, "Your bookmarks could not be saved: the disk is full.");
    EXPECT_EQ(bookmarksBytes(), before);
    EXPECT_EQ(b.rows().size(), 3u) << "the window keeps them for the next save";

    // One bookmark was saved before the failure, two were kept only in the window and this is the
    // fourth, so the file must now hold four.
    b.addAt(2, 300);
    std::vector<TBookmarkRecord> saved;
    LoadBookmarks(bookmarksFile(), "book.qbp", saved);
    EXPECT_EQ(saved.size(), 4u) << "the next save that succeeds writes them all";
}

// Deleting entry 2 of three moves the third into its place and sets the count to 2, but the old
// Name.3 stays in the file. That is harmless to the list because reading stops at the count, as
// the second open() shows.
TEST(Bookmarks, DeletingTheMiddleOfThreeLeavesAStaleEntry) {
    BookmarkFixture b;
    b.open();
    b.addAt(1, 0);
    b.addAt(2, 0);
    b.addAt(4, 0);
    b.list()->setCurrentIndex(b.list()->bookmarkModel()->index(1));
    b.form->MMButton5Click();
    EXPECT_EQ(b.names(), (std::vector<std::string>{"One", std::string(80, 'x')}));
    {
        TkaruRegistry r(bookmarksFile());
        r.OpenKey("book.qbp", false);
        EXPECT_EQ(r.ReadInteger("Bookmarks.Count"), 2);
        EXPECT_EQ(r.ReadString("Bookmarks.Name.2"), QString(80, 'x'));
        EXPECT_TRUE(r.ValueExists("Bookmarks.Name.3"));
    }
    b.open();
    EXPECT_EQ(b.names(), (std::vector<std::string>{"One", std::string(80, 'x')}));
}

TEST(Bookmarks, RenamingInPlaceIsSaved) {
    BookmarkFixture b;
    b.open();
    b.addAt(1, 0);
    const QList<QAction*> menu = b.list()->actions();
    EXPECT_TRUE(menu.contains(b.form->actions().MMButton6)) << "on the list's context menu";
    EXPECT_EQ(b.form->actions().MMButton6->shortcut(), QKeySequence("Shift+F2"));
    b.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.form.get()));
    // The shortcut goes to the window, not to the list, and opens an editor on the bookmark just
    // added, which is the current row.
    QTest::keyClick(b.form.get(), Qt::Key_F2, Qt::ShiftModifier);
    auto* editor = b.list()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(R"(My "best" page)");
    // The editor can take the keyboard focus only in an active window, so the window is activated
    // again before Return is sent.
    b.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.form.get()));
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor hands its text over in a posted call
    EXPECT_EQ(b.names(), std::vector<std::string>{R"(My "best" page)"});
    // The file is read directly to show that the quotation marks in the name survive being written
    // and read back.
    TkaruRegistry r(bookmarksFile());
    r.OpenKey("book.qbp", false);
    EXPECT_EQ(r.ReadString("Bookmarks.Name.1"), R"(My "best" page)");
}

// The file holds 5000 entries for this book, but only the first kMaxStoredBookmarks are read, so
// the last row is "Mine 1024". The section of the other book is there to prove that a save leaves
// it alone.
TEST(Bookmarks, AFileOfManyEntriesAndOtherBooksIsReadAndKept) {
    BookmarkFixture b;
    {
        QFile file(bookmarksFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "[other.qbp]\nBookmarks.Count=1\nBookmarks.Name.1=Theirs\n[book.qbp]\n"
            "Bookmarks.Count=5000\n");
        for (int n = 1; n <= 5000; ++n)
            file.write("Bookmarks.Name." + QByteArray::number(n) + "=Mine " +
                       QByteArray::number(n) + "\nBookmarks.NoteId." + QByteArray::number(n) +
                       "=2\n");
    }
    QFile file(bookmarksFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    b.open();
    ASSERT_EQ(b.rows().size(), size_t(kMaxStoredBookmarks));
    EXPECT_EQ(b.rows().back().Name, "Mine 1024");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before) << "opening a book never writes the file";
    file.close();

    // Adding a bookmark makes the window rewrite its own section, the moment at which the other
    // book's entry could be lost.
    b.addAt(1, 0);
    std::vector<TBookmarkRecord> theirs;
    LoadBookmarks(bookmarksFile(), "other.qbp", theirs);
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_EQ(theirs[0].Name, "Theirs");
    TkaruRegistry r(bookmarksFile());
    r.OpenKey("book.qbp", false);
    EXPECT_EQ(r.ReadInteger("Bookmarks.Count"), kMaxStoredBookmarks);
    EXPECT_EQ(r.ReadString("Bookmarks.Name.1025"), "One") << "every custom row is written";
}

// The button is matched by its default action rather than by its caption. The result is null when
// the toolbar has no button for the command.
QToolButton* toolbarButtonOf(const TMainReaderForm& form, QAction* command) {
    for (auto* button : form.mainToolbar()->findChildren<QToolButton*>())
        if (button->defaultAction() == command) return button;
    return nullptr;
}

// A book that forbids bookmarks disables the three commands and hides their buttons, while the tab
// keeps its place as the second one in both cases.
TEST(Bookmarks, TheCommandsFollowTheBookButTheTabStays) {
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        BookmarkFixture b(allowed);
        b.open();
        const ReaderActions& a = b.form->actions();
        for (QAction* action : {a.MMButton4, a.MMButton5, a.MMButton6}) {
            EXPECT_EQ(action->isEnabled(), allowed);
            EXPECT_EQ(toolbarButtonOf(*b.form, action)->isVisible(), allowed);
        }
        auto* tabs = b.form->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->indexOf(b.list()), 1);
        EXPECT_EQ(tabs->tabText(1), "Bookmarks");
    }
}

}  // namespace
}  // namespace qb::test
