// The bookmarks file: what is written, what is read back, hand-written and damaged
// files, and saves that never leave a broken file behind.
#include "document/bookmark_store.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

#include "core/safe_save.h"
#include "document/custom_bookmark.h"
#include "platform/karu_registry.h"

namespace qb {
namespace {

// A row of the user's own: Origin 1 is what makes SaveBookmarks write its name and note to the
// file.
TBookmarkRecord custom(const std::string& name, int32_t noteId, int32_t top) {
    TBookmarkRecord b;
    b.Origin = 1;
    b.Name = name;
    b.NoteId = noteId;
    b.LastTopRow = top;
    return b;
}

// A row that came with the book. Origin 0 means that it adds to the stored count but gets no entry
// of its own.
TBookmarkRecord ofTheBook(const std::string& name, int32_t noteId) {
    TBookmarkRecord b;
    b.Origin = 0;
    b.Name = name;
    b.NoteId = noteId;
    return b;
}

// Uses EXPECT because ASSERT returns without a value and works only in void functions. A file that
// cannot be opened yields empty bytes after the failure is noted.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// WriteOnly empties an existing file first, so the bytes given are the whole contents. They are
// flushed when f goes out of scope.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A failed ASSERT here leaves only this helper. The calling test goes on and fails again at its
// own checks.
void save(const QString& ini, const QString& book, const std::vector<TBookmarkRecord>& rows) {
    const auto saved = SaveBookmarks(ini, book, rows);
    ASSERT_TRUE(saved.ok()) << saved.error().what();
}

// LoadBookmarks appends to the list it gets, so an empty one shows exactly what the file holds for
// this book.
std::vector<TBookmarkRecord> load(const QString& ini, const QString& book) {
    std::vector<TBookmarkRecord> rows;
    LoadBookmarks(ini, book, rows);
    return rows;
}

class BookmarkStore : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Initialised from dir, so it has to stay below it.
    QString ini = bookmarksFilePath(dir.path() + "/");
    // No such file exists. Only the name is needed, as the store never has to open the book.
    const QString book = "/books/Manual.qbp";
};

TEST_F(BookmarkStore, CustomRowsAreWrittenInListOrderAndReadBack) {
    // Holds both kinds of quotes and an equals sign, the characters that matter in a line of the
    // form key=value.
    const std::string quoted = R"(He said "it's" a=b)";
    save(ini, book,
         {ofTheBook("Own", 9), custom(quoted, 3, 120), ofTheBook("Own 2", 8),
          custom("Second", 4, 0)});
    const QString file = QString::fromUtf8(readBytes(ini));
    EXPECT_TRUE(file.contains("[Manual.qbp]")) << "the section is the file-name part";
    // The count and the numbering differ: four rows give Count=4, but the two custom rows are
    // numbered 1 and 2 without gaps for the book's own.
    EXPECT_TRUE(file.contains("Bookmarks.Count=4")) << "all rows are counted";
    EXPECT_TRUE(file.contains("Bookmarks.Name.1=He said |~quote~|it|~squote~|s|~quote~| a=b"));
    EXPECT_TRUE(file.contains("Bookmarks.Name.2=Second"));
    EXPECT_FALSE(file.contains("Bookmarks.Name.3")) << "the book's own are not written";

    std::vector<TBookmarkRecord> rows{ofTheBook("Own", 9)};
    // Another folder with the same file name finds the same section, since the folder is no part
    // of the key.
    LoadBookmarks(ini, "/elsewhere/Manual.qbp", rows);
    ASSERT_EQ(rows.size(), 3u) << "appended after what the list holds";
    EXPECT_EQ(rows[1].Name, quoted);
    EXPECT_EQ(rows[1].NoteId, 3);
    EXPECT_EQ(rows[1].LastTopRow, 120);
    EXPECT_EQ(rows[1].Origin, 1);
    // Used and Mark come back as 0, whereas newCustomBookmark sets both to 1. Neither survives a
    // save and a load.
    EXPECT_EQ(rows[1].Used, 0);
    EXPECT_EQ(rows[1].Mark, 0);
    EXPECT_EQ(rows[2].Name, "Second");
    EXPECT_TRUE(load(ini, "/books/Other.qbp").empty());
}

TEST_F(BookmarkStore, AShorterListLeavesStaleEntriesThatTheNextLoadIgnores) {
    save(ini, book, {custom("A", 1, 0), custom("B", 2, 0), custom("C", 3, 0)});
    // Rewrites entries 1 and 2 as A and C and sets the count to 2. Entry 3 still says C but now
    // lies past the count.
    save(ini, book, {custom("A", 1, 0), custom("C", 3, 0)});
    // Reads the keys directly, because LoadBookmarks would hide the entry that was left over.
    TkaruRegistry r(ini);
    r.OpenKey("Manual.qbp", false);
    EXPECT_EQ(r.ReadInteger("Bookmarks.Count"), 2);
    EXPECT_EQ(r.ReadString("Bookmarks.Name.2"), "C");
    EXPECT_EQ(r.ReadString("Bookmarks.Name.3"), "C") << "the stale entry stays in the file";
    const auto rows = load(ini, book);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].Name, "C");
}

// The count takes in the book's own rows: an entry left from a longer list of the
// user's would be read back within it.
TEST_F(BookmarkStore, ADeletedBookmarkStaysDeletedBesideTheBooksOwn) {
    save(ini, book, {ofTheBook("Own", 9), custom("A", 1, 0), custom("B", 2, 0)});
    // The first save left Name.1=A and Name.2=B. This one writes Name.1=B with a count of 2, so an
    // old Name.2 would fall within the count and B would load twice. Such entries have to be
    // cleared on saving.
    save(ini, book, {ofTheBook("Own", 9), custom("B", 2, 0)});
    const auto rows = load(ini, book);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Name, "B");
}

TEST_F(BookmarkStore, HandWrittenSections) {
    QByteArray many = "[Manual.qbp]\nBookmarks.Count=5000\n";
    // Kept out of the table because only the number of rows read matters: the load must stop at
    // kMaxStoredBookmarks even though the count and the entries go on to 5000.
    for (int n = 1; n <= 5000; ++n) many += "Bookmarks.Name." + QByteArray::number(n) + "=x\n";
    struct Case {
        const char* what;
        QByteArray file;
        std::vector<std::string> names;
        std::vector<int32_t> ids;
    };
    // A number without a name is skipped and does not end the list, so entry 3 is still read when
    // 2 is missing. A missing note id reads as 0. A name of 300 characters is cut to 80, and a
    // line without an equals sign, such as the second half of a broken name, is dropped.
    const Case cases[] = {
        {"names only for 1 and 3",
         "[Manual.qbp]\nBookmarks.Count=3\nBookmarks.Name.1=One\nBookmarks.NoteId.1=7\n"
         "Bookmarks.Name.3=Three\n",
         {"One", "Three"},
         {7, 0}},
        {"no count", "[Manual.qbp]\nBookmarks.Name.1=One\n", {}, {}},
        {"a negative count", "[Manual.qbp]\nBookmarks.Count=-4\nBookmarks.Name.1=One\n", {}, {}},
        {"a count that is no number",
         "[Manual.qbp]\nBookmarks.Count=two\nBookmarks.Name.1=1\n",
         {},
         {}},
        {"a number written twice: the first counts",
         "[Manual.qbp]\nBookmarks.Count=1\nBookmarks.Name.1=First\nBookmarks.NoteId.1=5\n"
         "Bookmarks.Name.1=Again\nBookmarks.NoteId.1=6\n",
         {"First"},
         {5}},
        {"keys in another case, '=' in the name, a quoted value",
         "[manual.QBP]\nbookmarks.count=2\nBOOKMARKS.NAME.1=a=b=c\nBookmarks.Name.2=\"q\"\n",
         {"a=b=c", "q"},
         {0, 0}},
        {"a name longer than a bookmark's",
         "[Manual.qbp]\nBookmarks.Count=1\nBookmarks.Name.1=" + QByteArray(300, 'n') + "\n",
         {std::string(80, 'n')},
         {0}},
        {"a name broken over two lines",
         "[Manual.qbp]\r\nBookmarks.Count=2\r\nBookmarks.Name.1=first half\r\nsecond half\r\n"
         "Bookmarks.Name.2=Two\r\n",
         {"first half", "Two"},
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the whole file, so no case sees what an earlier one left.
        writeBytes(ini, c.file);
        std::vector<std::string> names;
        std::vector<int32_t> ids;
        for (const TBookmarkRecord& b : load(ini, book)) {
            names.push_back(b.Name);
            ids.push_back(b.NoteId);
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(readBytes(ini), c.file) << "reading never writes";
    }
    writeBytes(ini, many);
    EXPECT_EQ(load(ini, book).size(), size_t(kMaxStoredBookmarks));
}

TEST_F(BookmarkStore, ADamagedFileKeepsWhatCanBeReadUntilTheUserChangesABookmark) {
    // Mixes text outside any section, bytes that are not valid UTF-8, a section header without its
    // bracket and a last line without a line end. The sound sections around them must still be
    // found.
    const QByteArray damaged = QByteArray("garbage before any section\n") +
                               QByteArray("\x01\x02\xff\xfe\n") +
                               "[Other.qbp]\nBookmarks.Count=1\nBookmarks.Name.1=Theirs\n"
                               "Bookmarks.NoteId.1=42\n[Manual.qbp\nno equals sign here\n"
                               "[Manual.qbp]\nBookmarks.Count=2\nBookmarks.Name.1=Mine\n"
                               "Bookmarks.NoteId.1=3\nBookmarks.Name.2=cut off in the mid";
    writeBytes(ini, damaged);
    auto rows = load(ini, book);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Name, "Mine");
    EXPECT_EQ(rows[1].Name, "cut off in the mid");
    EXPECT_EQ(readBytes(ini), damaged);

    // The save has to rewrite a file it could only partly read, which is where the other book's
    // section could get lost.
    rows.push_back(custom("New", 5, 10));
    save(ini, book, rows);
    // A bare file name serves as well as a full path.
    const auto other = load(ini, "Other.qbp");
    ASSERT_EQ(other.size(), 1u) << "another book's bookmark survives the save";
    EXPECT_EQ(other[0].Name, "Theirs");
    EXPECT_EQ(other[0].NoteId, 42);
    EXPECT_EQ(load(ini, book).size(), 3u);
}

TEST_F(BookmarkStore, ASaveCutShortLeavesTheOldFileWhole) {
    save(ini, book, {custom("Kept", 1, 0)});
    const QByteArray before = readBytes(ini);
    // The statement runs in a child process, so neither the hook nor the exit touches this one.
    // The file is shared by both, and the checks below look at what the child left.
    EXPECT_EXIT(
        {
            setSaveStepHook([](SaveStep step) {
                // By now the new contents are written but have not taken the place of the old
                // file. _exit runs no destructors and flushes no buffers, much like a killed
                // process. Code 3 also proves that this step was reached.
                if (step == SaveStep::Replace) _exit(3);
                return 0;
            });
            save(ini, book, {custom("Lost", 2, 0), custom("Lost too", 3, 0)});
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(readBytes(ini), before);
    ASSERT_EQ(load(ini, book).size(), 1u);
    EXPECT_EQ(load(ini, book)[0].Name, "Kept");
}

TEST_F(BookmarkStore, ABookFileNameCannotPlantBookmarksInAnotherBook) {
    // There is no slash after /books/, so everything behind it counts as the file name. Written
    // into a section header as it stands, its line breaks would start a section for Other.qbp.
    const QString hostile =
        "/books/x.qbp\n[Other.qbp]\nBookmarks.Count=1\nBookmarks.Name.1=Planted\n"
        "Bookmarks.NoteId.1=66";
    save(ini, hostile, {custom("Mine", 2, 0)});
    EXPECT_TRUE(load(ini, "/books/Other.qbp").empty());
    // Loading must turn the name into the same section as saving did, or the book would lose its
    // own bookmarks.
    const auto mine = load(ini, hostile);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].Name, "Mine");
}

TEST_F(BookmarkStore, ASaveOnAFullDiskKeepsEveryBooksBookmarksAndSaysWhy) {
    save(ini, "/books/Other.qbp", {custom("Theirs", 1, 0)});
    save(ini, book, {custom("Kept", 1, 0)});
    const QByteArray before = readBytes(ini);
    for (const SaveStep failing : {SaveStep::Write, SaveStep::Flush}) {
        // The hook returns an errno value: 0 lets the step go on, and anything else makes it fail
        // with that error.
        setSaveStepHook([&](SaveStep step) { return step == failing ? ENOSPC : 0; });
        const auto saved = SaveBookmarks(ini, book, {custom("Lost", 2, 0)});
        // The hook stays set until it is replaced, and it refers to the loop variable, so it must
        // be gone before this round ends.
        setSaveStepHook({});
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().detail(), "the disk is full");
        EXPECT_EQ(readBytes(ini), before);
    }
}

TEST_F(BookmarkStore, NothingIsWrittenWithoutAFileOrABookName) {
    // An empty book name is a success with the value 0, while an empty file path is an error. In
    // neither case does a file appear.
    EXPECT_EQ(SaveBookmarks(ini, "", {custom("A", 1, 0)}).value(), 0) << "nothing to save";
    EXPECT_FALSE(SaveBookmarks("", book, {custom("A", 1, 0)}).ok());
    EXPECT_FALSE(QFile::exists(ini));
    // The missing folder is not created on the way; the save just fails.
    EXPECT_FALSE(
        SaveBookmarks(dir.path() + "/missing/CustomBookmarks.ini", book, {custom("A", 1, 0)}).ok());
    EXPECT_FALSE(QFile::exists(dir.path() + "/missing/CustomBookmarks.ini"));
    // Without a data folder there is no file path either, and SaveBookmarks refuses an empty path,
    // as above.
    EXPECT_TRUE(bookmarksFilePath("").isEmpty());
}

TEST(CustomBookmark, TakesTheNoteAndTheScrollPosition) {
    TNoteRecord note;
    note.NoteId = 12;
    // Each character takes one byte in the 8-bit name, so 80 characters are 80 bytes of E9. In
    // UTF-8 they would be 160.
    note.Name = std::u16string(100, u'\u00e9');
    const TBookmarkRecord b = newCustomBookmark(note, 345);
    EXPECT_EQ(b.Used, 1);
    EXPECT_EQ(b.Origin, 1);
    EXPECT_EQ(b.Mark, 1);
    EXPECT_EQ(b.NoteId, 12);
    EXPECT_EQ(b.LastTopRow, 345);
    EXPECT_EQ(b.Name, std::string(80, '\xe9')) << "8-bit text, first 80 characters";
}

}  // namespace
}  // namespace qb
