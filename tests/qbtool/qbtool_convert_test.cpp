// qbtool convert on the sample book and on books it must refuse.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "book/book_fixtures.h"
#include "book/password.h"
#include "convert/site_check.h"
#include "drawing/doodle_picture.h"
#include "drawing/sample_documents.h"
#include "private_folder.h"
#include "qbtool_books.h"
#include "qbtool_run.h"
#include "richtext/control_fixtures.h"
#include "richtext/rvf_writer.h"

namespace qb {
namespace {

using test::permissiveBook;
using test::rtfNote;
using test::runCommand;
using test::runQbtool;
using test::ToolRun;

namespace fs = std::filesystem;

// Gives a path that does not exist yet and does not create it. The process id keeps tests running
// side by side apart, and leftovers under the same name are removed first, as convert refuses a
// folder that holds files. The caller removes what is later written there.
fs::path scratch(const std::string& name) {
    const fs::path path =
        fs::temp_directory_path() / ("qbtool-convert-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(path);
    return path;
}

// Lets qbtool itself make the book, so every test that uses it also depends on make-sample. A
// failure is recorded here but does not stop the caller, which goes on with a path that may not
// exist.
fs::path sampleBook() {
    const fs::path book = scratch("sample.qbp");
    EXPECT_EQ(runQbtool("make-sample " + book.string()).exitCode, 0);
    return book;
}

TEST(QbtoolConvert, SampleBookBecomesASiteWithEveryKindOfNote) {
    const fs::path book = sampleBook();
    const fs::path site = scratch("site");
    const ToolRun run =
        runQbtool("convert --json --to html " + book.string() + " " + site.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\"notesWritten\":"), std::string::npos) << run.out;
    test::expectLinksResolve(site);
    // Drawings and overviews as SVG, image notes as PNG, pictures of the pages as files.
    int svg = 0, png = 0;
    for (const auto& entry : fs::directory_iterator(site / "art")) {
        // A comparison adds 1 when it holds and 0 otherwise, so one pass counts both kinds.
        svg += entry.path().extension() == ".svg";
        png += entry.path().extension() == ".png";
    }
    EXPECT_GT(svg, 1);
    EXPECT_GT(png, 0);
    EXPECT_FALSE(fs::is_empty(site / "pictures"));
    EXPECT_TRUE(fs::exists(site / "search-index.js"));
    fs::remove_all(site);
    fs::remove(book);
}

// The check at offset 30 relies on the ZIP layout: a local header has 30 fixed bytes, followed by
// the 8 of the name mimetype and the 20 of application/epub+zip, 28 in all. They are adjacent only
// if the entry has no extra field, and readable only if it is stored uncompressed.
TEST(QbtoolConvert, SampleBookBecomesAnEpubThatEpubcheckAccepts) {
    const fs::path book = sampleBook();
    const fs::path epub = scratch("sample.epub");
    const ToolRun run = runQbtool("convert --to epub " + book.string() + " " + epub.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(fs::exists(epub));
    // The entries waited in files of their own until the archive was written; none is left.
    for (const auto& beside : fs::directory_iterator(epub.parent_path()))
        EXPECT_EQ(beside.path().filename().string().find("sample.epub."), std::string::npos)
            << beside.path();
    // The container's first entry is the uncompressed mimetype, at its fixed place.
    EXPECT_EQ(test::readFile(epub).substr(30, 28), "mimetypeapplication/epub+zip");
#ifdef EPUBCHECK_COMMAND
    // Runs only in builds that define the command. The exit code alone is not relied on: the error
    // stream is searched for ERROR as well.
    const ToolRun check = runCommand(EPUBCHECK_COMMAND " " + epub.string());
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    EXPECT_EQ(check.err.find("ERROR"), std::string::npos) << check.err;
#endif
    fs::remove(epub);
    fs::remove(book);
}

TEST(QbtoolConvert, BooksThatForbidCopyingAreNeitherConvertedNorExported) {
    Book book = test::emptyBook(40);
    book.hasProperties = true;
    book.properties.switchEverythingOn();
    // All switches are turned on first and this one alone is cleared, so the refusal can come from
    // nothing else.
    book.properties.AllowCopy = 0;
    BookWriter writer(book);
    writer.addNote(test::note(1, nkRichText, u"Only"), 0);
    const fs::path path = test::writeTemp("qbtool-no-copy.qbp", writer.bookFile());
    const fs::path site = scratch("no-copy");
    // Both ways of getting text out must refuse alike: exit code 5, the reason on standard error,
    // and nothing on standard output that a script could take for content.
    for (const std::string& arguments : {"convert --to html " + path.string() + " " + site.string(),
                                         "export --text " + path.string() + " 1"}) {
        SCOPED_TRACE(arguments);
        const ToolRun run = runQbtool(arguments);
        EXPECT_EQ(run.exitCode, 5);
        EXPECT_NE(run.err.find("does not allow copying"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(fs::exists(site));
}

TEST(QbtoolConvert, AFolderThatHoldsFilesIsKeptUnlessForced) {
    const fs::path book = sampleBook();
    const fs::path site = scratch("busy");
    fs::create_directories(site);
    // The unnamed stream is closed at the end of this statement, so the file is complete on disk
    // before qbtool looks into the folder.
    std::ofstream(site / "keep.txt") << "mine";
    const std::string arguments = "--to html " + book.string() + " " + site.string();
    const ToolRun refused = runQbtool("convert " + arguments);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("--force"), std::string::npos);
    // The refusal has to come before the first page is written, or the folder would hold a mixture
    // of old and new files.
    EXPECT_FALSE(fs::exists(site / "index.html"));
    EXPECT_EQ(runQbtool("convert --force " + arguments).exitCode, 0);
    EXPECT_TRUE(fs::exists(site / "index.html"));
    // Forced, the site replaces the folder rather than writing into it.
    EXPECT_FALSE(fs::exists(site / "keep.txt"));
    fs::remove_all(site);
    fs::remove(book);
}

// Whether any page of the site holds `text`.
bool siteHolds(const fs::path& site, const std::string& text) {
    // A refused conversion leaves no folder, and the directory iterator would throw on a missing
    // path. No site thus counts as a site without the text.
    if (!fs::exists(site)) return false;
    for (const auto& entry : fs::recursive_directory_iterator(site))
        if (entry.is_regular_file() && test::readFile(entry.path()).find(text) != std::string::npos)
            return true;
    return false;
}

// A page holding a drawing and a doodle, each a control of the page.
TNoteRecord pageWithArt() {
    rich::Document doc = test::textDocument(u"A drawing ");
    // Both controls share a size and differ in class name and in the property that carries their
    // bytes. Clearing startsParagraph on the appended item keeps it in the paragraph that the text
    // began.
    auto add = [&doc](const std::string& name, const char* property, std::vector<uint8_t> bytes) {
        doc.append(std::make_unique<rich::Control>(
                       test::storedControl(name, {{"Width", test::Value::integerValue(60), -1},
                                                  {"Height", test::Value::integerValue(40), -1},
                                                  {property, test::Value::binary(bytes), -1}})))
            .startsParagraph = false;
    };
    // The drawing's bytes go in behind a length, while the doodle's bytes below are stored as they
    // come from the writer.
    add("TKaruDTP", "KaruDTPDocument",
        test::lengthPrefixed(drawing::makeShowcaseDocument().WriteBinary()));
    // A picture of 3 by 2 needs exactly the six pixels given here.
    add("TKaruPaint", "Bitmap.Data",
        drawing::writeDoodlePicture({3, 2, std::vector<uint32_t>(6, 0x00FF0000)}));
    TNoteRecord note = test::note(1, nkRichText, u"Art");
    note.ContentStream = rich::writeRvf(doc, nullptr);
    return note;
}

TEST(QbtoolConvert, DrawingsAndDoodlesInPagesBecomePictures) {
    Book book = permissiveBook();
    BookWriter writer(book);
    writer.addNote(pageWithArt(), 0);
    // Neither the book nor this note has a name; the EPUB still needs titles.
    writer.addNote(rtfNote(2, u"", "no name"), 0);
    const fs::path path = test::writeTemp("qbtool-art.qbp", writer.bookFile());
    const fs::path site = scratch("art");
    const ToolRun run = runQbtool("convert --to html " + path.string() + " " + site.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    test::expectLinksResolve(site);
    // The page takes its file name from the note's name, Art. The numbers run on across both kinds
    // of picture: the drawing comes first and is art_1.svg, the doodle second and is art_2.png.
    const std::string page = test::readFile(site / "art.html");
    EXPECT_NE(page.find("<img class=\"control\" src=\"art/art_1.svg\""), std::string::npos);
    EXPECT_NE(page.find("<img class=\"control\" src=\"art/art_2.png\""), std::string::npos);
    EXPECT_NE(test::readFile(site / "art" / "art_1.svg").find("<svg"), std::string::npos);
#ifdef EPUBCHECK_COMMAND
    const fs::path epub = scratch("art.epub");
    ASSERT_EQ(runQbtool("convert --to epub " + path.string() + " " + epub.string()).exitCode, 0);
    const ToolRun check = runCommand(EPUBCHECK_COMMAND " " + epub.string());
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    fs::remove(epub);
#endif
    fs::remove_all(site);
    fs::remove(path);
}

TEST(QbtoolConvert, PasswordsOpenProtectedNotesAndProtectedBooks) {
    Book noteLocked = permissiveBook();
    BookWriter notes(noteLocked);
    notes.addNote(rtfNote(1, u"Open", "open words"), 0);
    TNoteRecord secret = rtfNote(2, u"Secret", "hidden words");
    // A password is stored in scrambled form, so the tests must scramble it as well, while the
    // command line is given the plain word. Here it locks one note; further down, storedPassword
    // locks a whole book.
    secret.changeRare().Password = ScramblePassword("open");
    notes.addNote(secret, 0);
    const fs::path notePath = test::writeTemp("qbtool-note-password.qbp", notes.bookFile());

    Book bookLocked = permissiveBook();
    bookLocked.storedPassword = ScramblePassword("Secret");
    BookWriter whole(bookLocked);
    whole.addNote(rtfNote(1, u"Inside", "inside words"), 0);
    const fs::path bookPath = test::writeTemp("qbtool-book-password.qbp", whole.bookFile());

    struct Case {
        fs::path book;
        std::string password;  // empty: none given
        int exitCode;
        std::string hidden;  // text that must be in the site, or must not when !shown
        bool shown;
        std::string said;  // on standard error
    };
    // The two locks fail differently. A locked note is left out and the conversion still ends with
    // 0, naming the note on standard error; a locked book stops the whole run with 4. A wrong
    // password ends the same way as none.
    const Case cases[] = {
        {notePath, "", 0, "hidden words", false,
         "note 2 (Secret) left out: protected by a password"},
        {notePath, "wrong", 0, "hidden words", false, "left out: protected by a password"},
        {notePath, "open", 0, "hidden words", true, ""},
        {bookPath, "", 4, "inside words", false, "protected by a password"},
        {bookPath, "wrong", 4, "inside words", false, "password"},
        {bookPath, "Secret", 0, "inside words", true, ""},
    };
    for (const Case& c : cases) {
        const std::string option = c.book == notePath ? "--note-password " : "--password ";
        SCOPED_TRACE(c.book.filename().string() + " " + option + c.password);
        const fs::path site = scratch("locked");
        // Without a password the option itself is dropped too, as it would otherwise stand there
        // without its value.
        const std::string password = c.password.empty() ? "" : option + c.password + " ";
        // No terminal to ask on: a book password comes from the option or not at all.
        const ToolRun run = runQbtool("convert --to html " + password + c.book.string() + " " +
                                      site.string() + " </dev/null");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        // Looks at the written pages as well as the exit code, because a run that ends with 0 may
        // still have left the note out, or must have.
        EXPECT_EQ(siteHolds(site, c.hidden), c.shown);
        // An empty expectation does not demand an empty error stream, only that no note was
        // reported as left out.
        if (c.said.empty())
            EXPECT_EQ(run.err.find("left out"), std::string::npos) << run.err;
        else
            EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        fs::remove_all(site);
    }
    fs::remove(notePath);
    fs::remove(bookPath);
}

TEST(QbtoolConvert, BooksOfManyNotesTellHowFarTheyAre) {
    struct Case {
        int notes;
        std::vector<std::string> lines;
    };
    // A book of 300 notes converts silently. With 1001, a line comes at every 500 notes and one
    // more at the end, so the last line gives the full count even when it is no multiple of 500.
    const Case cases[] = {
        {300, {}},
        {1001,
         {"qbtool: 500 of 1001 notes\n", "qbtool: 1000 of 1001 notes\n",
          "qbtool: 1001 of 1001 notes\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notes);
        Book book = permissiveBook();
        BookWriter writer(book);
        for (int id = 1; id <= c.notes; ++id)
            writer.addNote(rtfNote(id, u"Note", "words"), id == 1 ? 0 : 1);
        const fs::path path = test::writeTemp("qbtool-many.qbp", writer.bookFile());
        const fs::path site = scratch("many");
        const ToolRun run = runQbtool("convert --to html " + path.string() + " " + site.string());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // Only qbtool's own lines: Qt may add its own about the environment.
        std::vector<std::string> said;
        // getline takes the line end away, so it is put back before the lines are compared with
        // the expected ones.
        std::istringstream err(run.err);
        for (std::string line; std::getline(err, line);)
            if (line.starts_with("qbtool:")) said.push_back(line + "\n");
        EXPECT_EQ(said, c.lines);
        fs::remove_all(site);
        fs::remove(path);
    }
}

// Writes to the exact path given, which lets a test keep the book inside its own folder. The
// unnamed stream is closed when the statement ends, so the file can be used as soon as the path is
// returned.
fs::path writeBook(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST(QbtoolConvert, ATinyLimitStopsTheConversionAndLeavesNothing) {
    // Book and output share a folder that belongs to this test alone, so a listing of it shows any
    // working file left beside the output. The folder goes with the object, also when an assertion
    // ends the test early.
    test::PrivateFolder folder;
    Book book = permissiveBook();
    BookWriter writer(book);
    // The notes are tiny but many: their pages together must pass 1048576 bytes, as the limit does
    // not drop below that however small the book is. With far fewer notes the conversion would
    // succeed and the test would fail.
    for (int id = 1; id <= 2000; ++id) writer.addNote(rtfNote(id, u"Note", "words"), 0);
    const fs::path path = writeBook(folder.path() / "many.qbp", writer.bookFile());
    for (const std::string format : {"html", "epub"}) {
        SCOPED_TRACE(format);
        const fs::path out = folder.path() / ("out." + format);
        const ToolRun run = runQbtool("convert --max-growth 1 --to " + format + " " +
                                      path.string() + " " + out.string());
        EXPECT_EQ(run.exitCode, 3) << run.err;
        EXPECT_NE(run.err.find("larger than 1048576 bytes; 1 times the size of the book (at "
                               "least 1048576 bytes); --max-growth N raises the limit"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.out, "");
        // Neither the output nor what it was written in stays behind.
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"many.qbp"});
    }
    // Zero is turned down as a wrong argument with code 1, unlike the 3 of a conversion that ran
    // into its limit.
    const ToolRun wrong = runQbtool("convert --max-growth 0 --to html " + path.string() + " " +
                                    (folder.path() / "out").string());
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find("--max-growth needs a positive whole number"), std::string::npos);
}

TEST(QbtoolConvert, ASiteIsNeverWrittenThroughALinkOrIntoAFolderOthersMayWriteTo) {
    test::PrivateFolder folder;
    Book book = permissiveBook();
    BookWriter writer(book);
    writer.addNote(rtfNote(1, u"Only", "words"), 0);
    const fs::path path = writeBook(folder.path() / "book.qbp", writer.bookFile());
    const fs::path bashrc = folder.path() / "bashrc";
    std::ofstream(bashrc) << "precious";
    const fs::path site = folder.path() / "site";
    fs::create_directory(site);
    // The link bears the name of a file that every site contains. Opening search.js for writing
    // would follow it and overwrite bashrc, so the old folder has to be replaced as a whole and
    // the link dropped without touching its target.
    fs::create_symlink(bashrc, site / "search.js");
    const ToolRun forced =
        runQbtool("convert --force --to html " + path.string() + " " + site.string());
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(test::readFile(bashrc), "precious");
    EXPECT_FALSE(fs::is_symlink(site / "search.js"));
    EXPECT_NE(test::readFile(site / "search.js").find("qbSearchIndex"), std::string::npos);

    const fs::path shared = folder.path() / "shared";
    fs::create_directory(shared);
    // Set in a separate step because the umask limits the mode a new folder gets. The site itself
    // does not exist yet; what leads to the refusal is the folder it would be made in.
    fs::permissions(shared, fs::perms::all);
    const ToolRun refused =
        runQbtool("convert --to html " + path.string() + " " + (shared / "site").string());
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_NE(refused.err.find("may be written by other users"), std::string::npos) << refused.err;
    // Nothing may be left in the shared folder, not even a partly written site.
    EXPECT_TRUE(fs::is_empty(shared));
}

}  // namespace
}  // namespace qb
