// What the document keeps of a book for the user, without a window: where the user
// left it, the user's own bookmarks, and the order in which a new book reaches the
// views.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "book_file_fixture.h"
#include "document/custom_bookmark.h"
#include "document/reader_document.h"
#include "document/reader_prompts.h"

namespace qb::test {
namespace {

// Answers both password prompts with an empty optional, which counts as a cancel. The books
// written below carry no password, so opening them must work without an answer.
class NoPrompts : public ReaderPrompts {
public:
    std::optional<std::string> askBookPassword(const std::string&) override { return {}; }
    std::optional<std::string> askNotePassword() override { return {}; }
    void tellWrongPassword() override {}
};

// Intro(1) | Part(2) { Alpha(3), Beta(4) }
QString writeBook(BookFixture& f, bool allowZoom, const QString& name) {
    // allowEverything runs first so that the AllowZoom value set after it has the last word. The
    // ids in the tree above follow the order of the calls below, and the rest of the tests rely on
    // them.
    f.allowEverything();
    f.book.properties.AllowZoom = allowZoom ? 1 : 0;
    f.page(nullptr, u"Intro");
    NoteNode* part = f.add(nullptr, nkNotebook, u"Part");
    f.page(part, u"Alpha");
    f.page(part, u"Beta");
    f.book.initialNoteId = 1;
    TBookmarkRecord own;
    own.Name = "Own";
    own.NoteId = 3;
    f.book.bookmarks.push_back(own);
    return f.write(name);
}

// A reader's document with its own data folder; what it announced, in order.
struct Session {
    // Another session can be pointed at this folder to play a later run of the program. It is
    // removed together with its Session, so the session that owns it must live as long as any that
    // reads from it.
    QTemporaryDir data;
    // Declared before doc, which is handed a reference to it and must not outlive it.
    NoPrompts prompts;
    ReaderDocument doc{prompts, 0};
    std::vector<std::string> events;
    std::vector<QString> saveFailures;

    // The data folder and the connections are set up before a book is opened, so the events of the
    // first opening are recorded too.
    Session() {
        doc.setUserDataFolder(data.path());
        QObject::connect(&doc, &ReaderDocument::bookChanged, [this] { events.push_back("book"); });
        QObject::connect(&doc, &ReaderDocument::zoomChanged, [this](int percent) {
            // The zoom must reach the views for the book they now show.
            events.push_back("zoom " + std::to_string(percent) + " of " +
                             (doc.book() ? std::to_string(doc.book()->notes.size()) : "none"));
        });
        QObject::connect(&doc, &ReaderDocument::userDataSaved,
                         [this](const QString& what, const Result<int64_t>& outcome) {
                             if (!outcome) saveFailures.push_back(what);
                         });
    }
    // Needs an open book, as doc.book() is used unchecked.
    void focus(int32_t id) { doc.focusNote(doc.book()->notes.FindNoteById(id)); }
    // The position of a name here is the row number that renameBookmark, removeBookmarks and
    // followBookmark take.
    std::vector<std::string> bookmarkNames() const {
        std::vector<std::string> names;
        for (const TBookmarkRecord& b : doc.bookmarks()) names.push_back(b.Name);
        return names;
    }
};

TEST(BookPlace, TheDocumentReopensABookWhereTheUserLeftIt) {
    BookFixture f;
    const QString path = writeBook(f, true, "book.qbp");
    Session first;
    ASSERT_TRUE(first.doc.openFile(path));
    EXPECT_FALSE(first.doc.startPosition()) << "never read before";
    first.focus(4);
    // Changed directly in the tree, with no call to the document, so the save has to look at the
    // nodes themselves.
    first.doc.book()->notes.FindNoteById(2)->expanded = true;
    first.doc.setZoom(150);
    // Only the scroll value is passed in. The focused note, the open branches and the zoom come
    // from the document's own state, so this call follows the changes to them.
    first.doc.saveReadingPosition(42);
    EXPECT_TRUE(first.saveFailures.empty());

    Session second;
    // Replaces the empty folder the constructor set. It has to happen before openFile, which is
    // when the kept place is applied.
    second.doc.setUserDataFolder(first.data.path());
    ASSERT_TRUE(second.doc.openFile(path));
    EXPECT_EQ(second.doc.focusedNote()->record.NoteId, 4);
    EXPECT_TRUE(second.doc.book()->notes.FindNoteById(2)->expanded);
    EXPECT_EQ(second.doc.zoom(), 150);
    ASSERT_TRUE(second.doc.startPosition());
    EXPECT_EQ(second.doc.startPosition()->scroll, 42);
    EXPECT_EQ(second.doc.filePath(), path);
}

TEST(BookPlace, TheUsersBookmarksAreKeptPerBookFileBesideTheBooksOwn) {
    BookFixture f;
    const QString path = writeBook(f, true, "book.qbp");
    Session s;
    ASSERT_TRUE(s.doc.openFile(path));
    ASSERT_EQ(s.bookmarkNames(), std::vector<std::string>{"Own"});
    // Adds a row for Intro and one for Beta behind the book's own, so the rows are now 0 Own, 1
    // Intro and 2 Beta.
    for (int32_t id : {1, 4}) {
        s.focus(id);
        s.doc.addBookmark(newCustomBookmark(s.doc.focusedNote()->record, id * 10));
    }
    s.doc.renameBookmark(1, u"Start here");
    // Row 2, Beta, goes once. Its repeat must not take a further row, and 7 and -1 lie outside the
    // list and are passed over.
    s.doc.removeBookmarks({2, 2, 7, -1});
    EXPECT_EQ(s.bookmarkNames(), (std::vector<std::string>{"Own", "Start here"}));
    EXPECT_TRUE(s.saveFailures.empty());

    Session again;
    again.doc.setUserDataFolder(s.data.path());
    ASSERT_TRUE(again.doc.openFile(path));
    EXPECT_EQ(again.bookmarkNames(), (std::vector<std::string>{"Own", "Start here"}));
    EXPECT_TRUE(again.doc.followBookmark(1));
    EXPECT_EQ(again.doc.focusedNote()->record.NoteId, 1);
    EXPECT_FALSE(again.doc.followBookmark(5)) << "no such row";
    // Row 0 is the book's own bookmark, so this deletion has to be remembered for the next opening
    // of the same file.
    again.doc.removeBookmarks({0});

    Session third;
    third.doc.setUserDataFolder(s.data.path());
    ASSERT_TRUE(third.doc.openFile(path));
    EXPECT_EQ(third.bookmarkNames(), std::vector<std::string>{"Start here"})
        << "the book's own bookmark the user deleted stays deleted";

    BookFixture otherBook;
    Session other;
    other.doc.setUserDataFolder(s.data.path());
    // Both books have the same contents and share the data folder, so only the file can tell their
    // bookmarks apart.
    ASSERT_TRUE(other.doc.openFile(writeBook(otherBook, true, "other.qbp")));
    EXPECT_EQ(other.bookmarkNames(), std::vector<std::string>{"Own"}) << "another file";
}

TEST(BookPlace, AFailedSaveIsAnnouncedAndTheListStays) {
    BookFixture f;
    const QString path = writeBook(f, true, "book.qbp");
    Session s;
    ASSERT_TRUE(s.doc.openFile(path));
    // The folder is changed after the book is open, to one whose parent does not exist, so both
    // saves below have nowhere to write.
    s.doc.setUserDataFolder(s.data.path() + "/missing/folder");
    // The focused note is the initial one, Intro, which is where the name of the new row comes
    // from.
    s.doc.addBookmark(newCustomBookmark(s.doc.focusedNote()->record, 0));
    s.doc.saveReadingPosition(0);
    EXPECT_EQ(s.saveFailures, (std::vector<QString>{"Your bookmarks", "Your reading position"}));
    EXPECT_EQ(s.bookmarkNames(), (std::vector<std::string>{"Own", "Intro"}));
}

// The zoom a new book opens at reaches the views after the book does, and a book that
// does not allow zooming sets every view back to normal size.
TEST(BookPlace, ANewBooksZoomReachesTheViewsAfterTheBook) {
    BookFixture zoomable, fixed;
    const QString zoomablePath = writeBook(zoomable, true, "zoomable.qbp");
    const QString fixedPath = writeBook(fixed, false, "fixed.qbp");
    Session s;
    {
        Session writer;  // leaves the zoomable book at 175 % in s's data folder
        writer.doc.setUserDataFolder(s.data.path());
        ASSERT_TRUE(writer.doc.openFile(zoomablePath));
        writer.doc.setZoom(175);
        writer.doc.saveReadingPosition(0);
    }
    BookFixture small;
    small.allowEverything();
    small.page(nullptr, u"Only");
    // This book has one note and the next two have four. A zoom announced too early would
    // therefore read "of 1" instead of "of 4".
    ASSERT_TRUE(s.doc.openFile(small.write("small.qbp")));
    // 200 differs from both 175 and 100, so the next opening has a real change of zoom to
    // announce.
    s.doc.setZoom(200);
    s.events.clear();

    ASSERT_TRUE(s.doc.openFile(zoomablePath));
    EXPECT_EQ(s.events, (std::vector<std::string>{"book", "zoom 175 of 4"}));
    EXPECT_EQ(s.doc.history().entries(), std::vector<int32_t>{1}) << "a fresh history";

    s.events.clear();
    ASSERT_TRUE(s.doc.openFile(fixedPath));
    // The zoom drops from the 175 of the book before to 100, although nothing was ever saved for
    // this book.
    EXPECT_EQ(s.events, (std::vector<std::string>{"book", "zoom 100 of 4"}));
}

}  // namespace
}  // namespace qb::test
