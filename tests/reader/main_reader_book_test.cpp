// Opening books through the window: every version, book passwords, damaged and
// foreign files, and the switches of the book's properties.
#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>

#include "display/page_view.h"
#include "reader/navigator_view.h"
#include "reader_fixtures.h"

namespace qb::test {
namespace {

BookFixture smallBook(int version) {
    BookFixture f(version);
    f.page(nullptr, u"One");
    NoteNode* notebook = f.add(nullptr, nkNotebook, u"Notebook");
    f.page(notebook, u"Two");
    f.add(notebook, nkImage, u"Picture");
    if (version != 10) f.book.initialNoteId = 1;
    return f;
}

TEST(MainReaderBook, OpensBooksOfEveryVersion) {
    DialogScript dialogs;
    for (int version : {10, 20, 21, 25, 30, 36, 40}) {
        SCOPED_TRACE(version);
        BookFixture f = smallBook(version);
        TMainReaderForm form({f.write()});
        ASSERT_NE(form.book(), nullptr);
        EXPECT_EQ(form.book()->version, version);
        EXPECT_EQ(form.FileName, f.write());
        EXPECT_EQ(form.RichTextNoteCount, 2);
        EXPECT_EQ(form.vst()->navigatorModel()->rowCount(), 2);
        if (version != 10) {
            ASSERT_NE(form.vst()->focusedNode(), nullptr);
            EXPECT_EQ(form.vst()->focusedNode()->record.Name, u"One");
            EXPECT_EQ(form.RzPanel1()->text(), "1 of 2");
        }
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(MainReaderBook, ABookWithoutPropertiesSwitchesEverythingOff) {
    DialogScript dialogs;
    BookFixture f = smallBook(20);
    TMainReaderForm form({f.write()});
    form.ZoomPercent = 150;
    form.ApplyBookProperties();
    EXPECT_FALSE(form.mainToolbar()->isVisibleTo(&form));
    EXPECT_TRUE(form.navigatorCollapsed());
    EXPECT_FALSE(form.rv()->allowSelection());
    EXPECT_FALSE(form.action("actCopy")->isEnabled());
    EXPECT_FALSE(form.action("actZoomIn")->isEnabled());
    EXPECT_FALSE(form.statusButton("MMButtonZoomIn")->isEnabled());
    EXPECT_EQ(form.ZoomPercent, 100);
    EXPECT_EQ(form.windowTitle(), "Karu eBook Reader");
}

TEST(MainReaderBook, PropertiesSwitchTheWindow) {
    DialogScript dialogs;
    BookFixture f = smallBook(40);
    f.allowEverything();
    f.book.properties.Title = "My Book";
    f.book.properties.AllowCopy = 0;
    f.book.properties.LogoLink = 1;
    f.book.properties.WebAddress = "https://example.org";
    TMainReaderForm form({f.write()});
    form.ApplyBookProperties();
    EXPECT_EQ(form.windowTitle(), "My Book");
    EXPECT_TRUE(form.mainToolbar()->isVisibleTo(&form));
    EXPECT_TRUE(form.action("actShowMainToolbar")->isChecked());
    EXPECT_FALSE(form.navigatorCollapsed());
    EXPECT_FALSE(form.rv()->allowSelection());
    EXPECT_FALSE(form.findChild<QAction*>("popCopy")->isVisible());
    EXPECT_FALSE(form.action("actSelectAll")->isEnabled());
    EXPECT_TRUE(form.action("actZoomIn")->isEnabled());
    EXPECT_EQ(form.findChild<QLabel*>("LogoPicture")->toolTip(), "https://example.org");
}

TEST(MainReaderBook, ForeignAndDamagedFilesKeepThePreviousBook) {
    DialogScript dialogs;
    BookFixture good = smallBook(40);
    good.book.hasProperties = true;
    good.book.properties.Title = "Good";
    TMainReaderForm form({good.write()});
    form.ApplyBookProperties();
    const Book* before = form.book();

    BookFixture other;
    form.openChosenBook(other.writeRaw("notes.txt", "just some text, not a book at all"));
    EXPECT_EQ(form.book(), before);
    EXPECT_EQ(form.windowTitle(), "Good");
    EXPECT_TRUE(dialogs.messages.empty()) << "a file that is not a book says nothing";

    std::vector<uint8_t> bytes = writeBookFile(good.book);
    bytes.resize(200);  // cut inside the properties
    const QString damaged =
        other.writeRaw("damaged.qbp", QByteArray(reinterpret_cast<const char*>(bytes.data()), 200));
    form.openChosenBook(damaged);
    EXPECT_EQ(form.book(), before);
    EXPECT_EQ(form.FileName, good.write());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, mkError);
    EXPECT_TRUE(dialogs.messages[0].text.contains("damaged.qbp"))
        << dialogs.messages[0].text.toStdString();
}

TEST(MainReaderBook, BookPasswordIsAskedUntilRight) {
    DialogScript dialogs;
    BookFixture f = smallBook(30);
    f.book.storedPassword = ScramblePassword("Secret");
    const QString path = f.write();
    TMainReaderForm form({});
    EXPECT_EQ(form.book(), nullptr);

    dialogs.answers = {std::nullopt};
    EXPECT_FALSE(form.LoadBookFile(path));
    EXPECT_TRUE(dialogs.messages.empty()) << "cancel says nothing";
    dialogs.answers = {"secret"};
    EXPECT_FALSE(form.LoadBookFile(path));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "The password you entered was incorrect.");
    dialogs.answers = {"Secret"};
    EXPECT_TRUE(form.LoadBookFile(path));
    EXPECT_EQ(dialogs.captions.front(), "Karu eBook Reader - File Password");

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
    secret->record.Password = ScramblePassword("pw");
    f.book.initialNoteId = secret->record.NoteId;
    dialogs.answers = {std::nullopt};
    TMainReaderForm form({f.write()});
    ASSERT_EQ(dialogs.captions.size(), 1u);
    EXPECT_EQ(dialogs.captions[0], "Karu eBook Reader - Password");
    EXPECT_EQ(form.vst()->focusedNode()->record.Name, u"Secret") << "selected but not shown";
    EXPECT_TRUE(form.panel(nkRichText)->isHidden());
    EXPECT_TRUE(form.history.entries().empty());
}

TEST(MainReaderBook, AnotherBookForgetsTheRememberedPassword) {
    DialogScript dialogs;
    BookFixture f = smallBook(40);
    NoteNode* secret = f.page(nullptr, u"Secret");
    secret->record.Password = ScramblePassword("pw");
    TMainReaderForm form({f.write()});
    dialogs.answers = {"pw"};
    form.vst()->focusNode(form.book()->notes.FindNoteById(secret->record.NoteId));
    EXPECT_FALSE(form.gate.remembered().empty());
    BookFixture other = smallBook(40);
    ASSERT_TRUE(form.LoadBookFile(other.write("other.qbp")));
    EXPECT_TRUE(form.gate.remembered().empty());
}

TEST(MainReaderBook, NavigatorBackgroundFollowsTheBookVersion) {
    DialogScript dialogs;
    BookFixture pictured = smallBook(40);
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(Qt::yellow);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "BMP");
    pictured.book.navigatorBackground.assign(bmp.begin(), bmp.end());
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
