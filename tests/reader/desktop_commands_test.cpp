// The window's desktop commands: "Save as an EXE..." offered by "-canexe", and the
// book's web and e-mail addresses behind the Help menu and the logo.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "display/note_info_form.h"
#include "platform/url_launcher.h"
#include "reader_fixtures.h"

namespace qb::test {
namespace {

// Collects the targets the window would hand to the desktop, so that no browser or mail program
// starts. The hook points at this object, so the destructor has to remove it.
class OpenedTargets {
public:
    OpenedTargets() {
        setShellOpenHook([this](const QString& target) {
            targets.push_back(target);
            return 42;
        });
    }
    ~OpenedTargets() { setShellOpenHook({}); }
    std::vector<QString> targets;
};

// The item keeps its caption in every case; only its visibility depends on the switch, which
// matches in lower case only.
TEST(DesktopCommands, SaveAsExeIsOfferedOnlyWithCanExe) {
    DialogScript dialogs;
    const struct {
        QStringList arguments;
        bool offered;
    } cases[] = {
        {{"-canexe"}, true},
        {{"book.qbp", "-nosplash", "-canexe"}, true},
        {{"-CANEXE"}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        TMainReaderForm form(c.arguments);
        EXPECT_EQ(form.actions().TBItem18->isVisible(), c.offered);
        EXPECT_EQ(form.actions().TBItem18->text(), "Save as an EXE...");
    }
}

// Link 1 opens the web address, 2 the e-mail address and 3 the document information. 0 and the
// unknown 7 do nothing.
TEST(DesktopCommands, TheLogoActsAsTheBookSays) {
    DialogScript dialogs;
    const struct {
        int logoLink;
        const char* opened;  // empty: nothing is opened
        bool documentInformation;
    } cases[] = {
        {0, "", false},
        {1, "www.example.org/book", false},
        {2, "ann@example.org", false},
        {3, "", true},
        {7, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logoLink);
        BookFixture f;
        f.book.initialNoteId = f.page(nullptr, u"One")->record.NoteId;
        f.allowEverything();
        f.book.properties.LogoLink = c.logoLink;
        // The spaces around both addresses are deliberate: the opened target must hold none.
        f.book.properties.WebAddress = "  www.example.org/book ";
        f.book.properties.EMailAddress = " ann@example.org";
        TMainReaderForm form({f.write()});
        OpenedTargets opened;
        bool informationShown = false;
        // The information form is modal, so the click would not return while it is open; the
        // queued call closes it from inside. When no form appears, the call runs in
        // processEvents() below, finds nothing and leaves the flag false. It has to run before the
        // variables it refers to go out of scope.
        QTimer::singleShot(0, [&] {
            if (auto* info = qobject_cast<TEB_NoteInfoForm*>(QApplication::activeModalWidget())) {
                informationShown = true;
                info->reject();
            }
        });
        QTest::mouseClick(form.logo(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(informationShown, c.documentInformation);
        if (*c.opened) {
            ASSERT_EQ(opened.targets.size(), 1u);
            // The target only has to contain the address, which leaves room for a prefix.
            EXPECT_TRUE(opened.targets[0].contains(c.opened)) << opened.targets[0].toStdString();
            EXPECT_FALSE(opened.targets[0].contains(' '));
        } else {
            EXPECT_TRUE(opened.targets.empty());
        }
    }
}

TEST(DesktopCommands, TheHelpMenuOpensTheBooksAddressesAndNothingWithoutABook) {
    DialogScript dialogs;
    BookFixture f;
    f.page(nullptr, u"One");
    f.allowEverything();
    f.book.properties.WebAddress = "www.example.org";
    f.book.properties.EMailAddress = "ann@example.org";
    {
        // The block ends the first window and its hook before the window without a book is tested.
        TMainReaderForm form({f.write()});
        OpenedTargets opened;
        form.actions().TBItem54->trigger();
        form.actions().TBItem55->trigger();
        // The targets arrive in the order of the two commands, the web address first.
        ASSERT_EQ(opened.targets.size(), 2u);
        EXPECT_TRUE(opened.targets[0].contains("www.example.org"));
        EXPECT_TRUE(opened.targets[1].contains("ann@example.org"));
        EXPECT_EQ(form.actions().actAbout->shortcut(), QKeySequence(Qt::Key_F1));
        EXPECT_EQ(form.actions().actAbout->text(), "&About Karu eBook Reader");
    }
    // Without a book the commands must open nothing and must not complain with a message either.
    TMainReaderForm empty({});
    OpenedTargets opened;
    empty.actions().TBItem54->trigger();
    empty.actions().TBItem55->trigger();
    EXPECT_TRUE(opened.targets.empty());
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace qb::test
