// Opening books through the window: every version, book passwords, damaged and
// foreign files, and the switches of the book's properties.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>

#include "controls/plain_tip.h"
#include "display/page_view.h"
#include "document/reader_document.h"
#include "reader/builtin_icons.h"
#include "reader/navigator_view.h"
#include "reader_fixtures.h"

namespace qb::test {
namespace {

// Builds small books with BookFixture, writes them to disk and opens them in a TMainReaderForm
// through its constructor, LoadBookFile or openChosenBook, then reads the outcome back from the
// document, the navigator and the window's controls. smallBook supplies the common book: the pages
// One and Two, with Two and a picture inside a notebook. A DialogScript declared before the form
// supplies password answers and records the captions and messages, so an answer must be in place
// before the call that may ask for it. Checks on the book's properties call ApplyBookProperties
// themselves, as those windows are never shown.
BookFixture smallBook(int version) {
    BookFixture f(version);
    f.page(nullptr, u"One");
    NoteNode* notebook = f.add(nullptr, nkNotebook, u"Notebook");
    f.page(notebook, u"Two");
    f.add(notebook, nkImage, u"Picture");
    // Version 10 gets no initial note, which is why the checks on the focused note below skip that
    // version. Id 1 belongs to One, the first note added.
    if (version != 10) f.book.initialNoteId = 1;
    return f;
}

TEST(MainReaderBook, OpensBooksOfEveryVersion) {
    DialogScript dialogs;
    for (int version : {10, 20, 21, 25, 30, 36, 40}) {
        SCOPED_TRACE(version);
        BookFixture f = smallBook(version);
        TMainReaderForm form({f.write()});
        ASSERT_NE(form.document()->book(), nullptr);
        EXPECT_EQ(form.document()->book()->version, version);
        EXPECT_EQ(form.FileName, f.write());
        // One and Two count as pages; the notebook and the picture do not. The 2 in the next check
        // has another source: rowCount() without a parent counts top-level rows, which are One and
        // Notebook.
        EXPECT_EQ(form.document()->book()->RichTextNoteCount, 2);
        EXPECT_EQ(form.vst()->navigatorModel()->rowCount(), 2);
        if (version != 10) {
            ASSERT_NE(form.vst()->focusedNode(), nullptr);
            EXPECT_EQ(form.vst()->focusedNode()->record.Name, u"One");
            EXPECT_EQ(form.RzPanel1()->text(), "1 of 2");
        }
    }
    // One script serves the whole loop, so a message from any of the seven versions would still be
    // here.
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(MainReaderBook, ABookWithoutPropertiesSwitchesEverythingOff) {
    DialogScript dialogs;
    BookFixture f = smallBook(20);
    TMainReaderForm form({});
    // The zoom starts away from 100 so that the check further down proves a reset and not merely
    // an untouched default.
    form.document()->setZoom(150);
    ASSERT_TRUE(form.LoadBookFile(f.write()));
    form.ApplyBookProperties();
    // isVisibleTo(&form) tells whether the toolbar would show if the form were shown. Plain
    // isVisible() would be false in any case, since this form stays hidden.
    EXPECT_FALSE(form.mainToolbar()->isVisibleTo(&form));
    EXPECT_TRUE(form.navigatorCollapsed());
    EXPECT_FALSE(form.rv()->allowSelection());
    EXPECT_FALSE(form.actions().actCopy->isEnabled());
    EXPECT_FALSE(form.actions().actZoomIn->isEnabled());
    EXPECT_FALSE(form.statusButtons().MMButtonZoomIn->isEnabled());
    EXPECT_EQ(form.document()->zoom(), 100);
    EXPECT_EQ(form.windowTitle(), "Karu eBook Reader");
}

TEST(MainReaderBook, PropertiesSwitchTheWindow) {
    DialogScript dialogs;
    BookFixture f = smallBook(40);
    // Everything is allowed first and copying alone is then taken away. Zooming must therefore
    // stay enabled while selection, the popup's Copy and Select All go off.
    f.allowEverything();
    f.book.properties.Title = "My Book";
    f.book.properties.AllowCopy = 0;
    f.book.properties.LogoLink = 1;
    f.book.properties.WebAddress = "https://example.org";
    TMainReaderForm form({f.write()});
    form.ApplyBookProperties();
    EXPECT_EQ(form.windowTitle(), "My Book");
    EXPECT_TRUE(form.mainToolbar()->isVisibleTo(&form));
    EXPECT_TRUE(form.actions().actShowMainToolbar->isChecked());
    EXPECT_FALSE(form.navigatorCollapsed());
    EXPECT_FALSE(form.rv()->allowSelection());
    EXPECT_FALSE(form.actions().popCopy->isVisible());
    EXPECT_FALSE(form.actions().actSelectAll->isEnabled());
    EXPECT_TRUE(form.actions().actZoomIn->isEnabled());
    EXPECT_EQ(form.logo()->toolTip(), plainTip("https://example.org"));
}

TEST(MainReaderBook, ForeignAndDamagedFilesKeepThePreviousBook) {
    DialogScript dialogs;
    BookFixture good = smallBook(40);
    good.book.hasProperties = true;
    good.book.properties.Title = "Good";
    TMainReaderForm form({good.write()});
    form.ApplyBookProperties();
    // The pointer itself is kept, so the later comparisons demand the very same Book object, not
    // an equal one loaded again.
    const Book* before = form.document()->book();

    BookFixture other;
    form.openChosenBook(other.writeRaw("notes.txt", "just some text, not a book at all"));
    EXPECT_EQ(form.document()->book(), before);
    EXPECT_EQ(form.windowTitle(), "Good");
    ASSERT_EQ(dialogs.messages.size(), 1u) << "a file the person chose says it is no book";
    EXPECT_TRUE(dialogs.messages[0].text.contains("notes.txt"));
    // Emptied so that the count of 1 below belongs to the damaged file alone.
    dialogs.messages.clear();

    // A valid book is serialized and then cut short, so unlike the text file it starts as a real
    // book and fails while being read. That case must report an error and still leave the book and
    // FileName as they were.
    std::vector<uint8_t> bytes = writeBookFile(good.book);
    bytes.resize(200);  // cut inside the properties
    const QString damaged =
        other.writeRaw("damaged.qbp", QByteArray(reinterpret_cast<const char*>(bytes.data()), 200));
    form.openChosenBook(damaged);
    EXPECT_EQ(form.document()->book(), before);
    EXPECT_EQ(form.FileName, good.write());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, mkError);
    EXPECT_TRUE(dialogs.messages[0].text.contains("damaged.qbp"))
        << dialogs.messages[0].text.toStdString();
}

// A file that fails to open must not touch the book on screen: its own note icons
// stay in the navigator and its remembered note password stays.
TEST(MainReaderBook, AFailedOpenKeepsTheBooksIconsAndPassword) {
    DialogScript dialogs;
    BookFixture f = smallBook(40);
    f.book.notes.first()->record.changeRare().IconStream = filledPicture(16, Qt::red, "ICO");
    NoteNode* secret = f.page(nullptr, u"Secret");
    secret->record.changeRare().Password = ScramblePassword("pw");
    TMainReaderForm form({f.write()});
    // Set after the form is built, because the initial note has no password and opening the book
    // asks nothing.
    dialogs.answers = {"pw"};
    // The loaded book has its own nodes, so the fixture's pointer cannot be focused directly; the
    // note id links the two.
    form.vst()->focusNode(form.document()->book()->notes.FindNoteById(secret->record.NoteId));
    const Book* before = form.document()->book();

    form.openChosenBook(f.writeRaw("notes.txt", "just some text, not a book at all"));
    EXPECT_EQ(form.document()->book(), before);
    NavigatorModel* model = form.vst()->navigatorModel();
    // The book's single icon comes on top of the built-in ones. A list of just kBuiltinIconCount
    // would mean the failed open had dropped it.
    ASSERT_EQ(model->imageList().size(), static_cast<size_t>(kBuiltinIconCount) + 1);
    const QModelIndex first = model->indexOf(before->notes.first());
    const QIcon shown = model->data(first, Qt::DecorationRole).value<QIcon>();
    // Pixel (8, 8) lies in the middle of the 16 by 16 picture, away from its edges.
    EXPECT_EQ(shown.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    // The gate holds the password in scrambled form, so the expected value is scrambled too.
    EXPECT_EQ(form.document()->gate().remembered(), ScramblePassword("pw"));
}

TEST(MainReaderBook, TheCommandLineBookMayFollowSwitches) {
    DialogScript dialogs;
    BookFixture f = smallBook(40);
    TMainReaderForm form({"-nosplash", f.write()});
    ASSERT_NE(form.document()->book(), nullptr);
    EXPECT_EQ(form.FileName, f.write());
    EXPECT_TRUE(dialogs.messages.empty());

    const QString missing = f.write() + ".gone";
    TMainReaderForm none({"-nosplash", missing});
    EXPECT_EQ(none.document()->book(), nullptr);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(missing))
        << dialogs.messages[0].text.toStdString();

    const QString text = f.writeRaw("notes.txt", "just some text, not a book at all");
    TMainReaderForm foreign({text});
    EXPECT_EQ(foreign.document()->book(), nullptr);
    // The script still holds the message about the missing file, so the one for the foreign file
    // is the second, at index 1.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, "The file \"" + text + "\" is not a book.");
}

TEST(MainReaderBook, BookPasswordIsAskedUntilRight) {
    DialogScript dialogs;
    BookFixture f = smallBook(30);
    f.book.storedPassword = ScramblePassword("Secret");
    const QString path = f.write();
    TMainReaderForm form({});
    EXPECT_EQ(form.document()->book(), nullptr);

    // An empty optional plays the person cancelling the password dialog.
    dialogs.answers = {std::nullopt};
    EXPECT_FALSE(form.LoadBookFile(path));
    EXPECT_TRUE(dialogs.messages.empty()) << "cancel says nothing";
    // Differs from the stored password only in the case of its first letter, so this also shows
    // that case counts. Each call asks once and returns false on a refusal; asking again takes
    // another LoadBookFile.
    dialogs.answers = {"secret"};
    EXPECT_FALSE(form.LoadBookFile(path));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "The password you entered was incorrect.");
    dialogs.answers = {"Secret"};
    EXPECT_TRUE(form.LoadBookFile(path));
    EXPECT_EQ(dialogs.captions.front(), "Karu eBook Reader - File Password");

    // A version 25 book with a password asks under a different caption than the version 30 book
    // above.
    BookFixture old = smallBook(25);
    old.book.storedPassword = ScramblePassword("x");
    dialogs.answers = {"x"};
    EXPECT_TRUE(form.LoadBookFile(old.write()));
    EXPECT_EQ(dialogs.captions.back(), "Karu eBook Reader - Note Password");
}

TEST(MainReaderBook, AProtectedInitialNoteAsksAtOnce) {
    DialogScript dialogs;
    BookFixture f = smallBook(40);
    NoteNode* secret = f.page(nullptr, u"Secret");
    secret->record.changeRare().Password = ScramblePassword("pw");
    f.book.initialNoteId = secret->record.NoteId;
    // Must be set before the form exists: the constructor opens the book and focuses its initial
    // note, which asks for the password right there.
    dialogs.answers = {std::nullopt};
    TMainReaderForm form({f.write()});
    ASSERT_EQ(dialogs.captions.size(), 1u);
    EXPECT_EQ(dialogs.captions[0], "Karu eBook Reader - Password");
    EXPECT_EQ(form.vst()->focusedNode()->record.Name, u"Secret") << "selected but not shown";
    EXPECT_TRUE(form.findChild<QWidget*>("PanelRVE")->isHidden());
    // A refused note is not recorded as a visit, even when it is the one the book starts with.
    EXPECT_TRUE(form.document()->history().entries().empty());
}

TEST(MainReaderBook, AnotherBookForgetsTheRememberedPassword) {
    DialogScript dialogs;
    BookFixture f = smallBook(40);
    NoteNode* secret = f.page(nullptr, u"Secret");
    secret->record.changeRare().Password = ScramblePassword("pw");
    TMainReaderForm form({f.write()});
    dialogs.answers = {"pw"};
    form.vst()->focusNode(form.document()->book()->notes.FindNoteById(secret->record.NoteId));
    // Proves that there is something to forget; without it the last check could pass on a gate
    // that never remembered.
    EXPECT_FALSE(form.document()->gate().remembered().empty());
    BookFixture other = smallBook(40);
    ASSERT_TRUE(form.LoadBookFile(other.write("other.qbp")));
    EXPECT_TRUE(form.document()->gate().remembered().empty());
}

TEST(MainReaderBook, NavigatorBackgroundFollowsTheBookVersion) {
    DialogScript dialogs;
    BookFixture pictured = smallBook(40);
    // The three loads share one form and their order matters. Version 40 sets the picture, version
    // 25 must leave it alone, and version 30 then has a picture to clear.
    pictured.book.navigatorBackground = filledPicture(8, Qt::yellow, "BMP");
    TMainReaderForm form({pictured.write()});
    EXPECT_TRUE(form.vst()->hasBackgroundPicture());

    BookFixture old = smallBook(25);
    ASSERT_TRUE(form.LoadBookFile(old.write()));
    EXPECT_TRUE(form.vst()->hasBackgroundPicture()) << "older books keep the previous picture";
    BookFixture plain = smallBook(30);
    ASSERT_TRUE(form.LoadBookFile(plain.write("plain.qbp")));
    EXPECT_FALSE(form.vst()->hasBackgroundPicture()) << "an empty background switches it off";
}

}  // namespace
}  // namespace qb::test
