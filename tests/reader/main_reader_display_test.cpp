// Showing notes through the window: the password gate in the focus change, the page
// counter, the note commands, the history, links and zoom, and the settings.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <optional>

#include "display/page_view.h"
#include "document/reader_document.h"
#include "platform/user_folders.h"
#include "reader/navigator_model.h"
#include "reader/navigator_view.h"
#include "reader/search_panel.h"
#include "reader_fixtures.h"

namespace qb::test {
namespace {

// Welcome(1) | Notebook(2) { Alpha(3), Beta(4), Nothing(5, other) } | Gamma(6)
// | P1(7, "one") | P2(8, "one") | P3(9, "two")
struct ReaderFixture {
    // Members are destroyed in reverse order, so the form goes first, while the book fixture and
    // the dialog script it was used with still exist.
    BookFixture f;
    DialogScript dialogs;
    std::unique_ptr<TMainReaderForm> form;

    ReaderFixture() {
        f.allowEverything();
        // The tests name notes by literal id, and ids follow the order of these calls. Adding or
        // moving a note here shifts the ids after it, and with them the page counts the tests
        // expect.
        f.page(nullptr, u"Welcome");
        NoteNode* notebook = f.add(nullptr, nkNotebook, u"Notebook");
        notebook->record.Expanded = true;
        f.page(notebook, u"Alpha");
        f.page(notebook, u"Beta");
        f.add(notebook, nkOther, u"Nothing");
        f.page(nullptr, u"Gamma");
        for (auto [name, password] : {std::pair{u"P1", "one"}, {u"P2", "one"}, {u"P3", "two"}})
            f.page(nullptr, name)->record.changeRare().Password = ScramblePassword(password);
        // Welcome has no password, so building the form asks nothing and each test starts with
        // note 1 shown and one entry in the history.
        f.book.initialNoteId = 1;
        form = std::make_unique<TMainReaderForm>(QStringList{f.write()});
        form->ApplyBookProperties();
    }

    // Looks in the book the document holds, not in the fixture's own copy, because the navigator
    // works with the loaded nodes.
    NoteNode* node(int32_t id) const { return form->document()->book()->notes.FindNoteById(id); }
    void focus(int32_t id) { form->vst()->focusNode(node(id)); }
    int32_t focusedId() const { return form->vst()->focusedNode()->record.NoteId; }
    // The navigator's highlight is on this note and no other.
    bool markedIs(int32_t id) const {
        // The selection and the focused node are separate states in a tree view and can drift
        // apart after a refused focus change, so both must point at the note.
        const QModelIndexList rows = form->vst()->selectionModel()->selectedRows();
        return rows.size() == 1 && NavigatorModel::nodeOf(rows[0]) == node(id) &&
               form->vst()->focusedNode() == node(id);
    }
    ReaderDocument& doc() const { return *form->document(); }
    // Takes a pointer to member, so a test can write &StatusButtons::MMButton9 and the button is
    // looked up in the form at the moment of the check.
    bool enabled(QToolButton* StatusButtons::*button) const {
        return (form->statusButtons().*button)->isEnabled();
    }
};

TEST(MainReaderDisplay, PasswordGateAsksRemembersAndRefuses) {
    ReaderFixture r;
    r.dialogs.answers = {"one"};
    r.focus(7);
    // Each password prompt adds one caption, so the size of this list counts how often the window
    // has asked.
    EXPECT_EQ(r.dialogs.captions.size(), 1u);
    EXPECT_FALSE(r.doc().noteRefused());
    EXPECT_FALSE(r.form->findChild<QWidget*>("PanelRVE")->isHidden());
    EXPECT_EQ(r.doc().history().entries().back(), 7);

    r.focus(8);
    EXPECT_EQ(r.dialogs.captions.size(), 1u) << "the same password opens without asking";

    // Wrong only in letter case. P3 needs "two", and the remembered "one" does not open it either,
    // so the window has to ask.
    r.dialogs.answers = {"TWO"};
    r.focus(9);
    ASSERT_EQ(r.dialogs.messages.size(), 1u);
    EXPECT_EQ(r.dialogs.messages[0].text, "The password you entered was incorrect.");
    EXPECT_EQ(r.focusedId(), 8) << "the focus goes back to the note on screen";
    EXPECT_TRUE(r.markedIs(8));
    EXPECT_FALSE(r.form->findChild<QWidget*>("PanelRVE")->isHidden());
    EXPECT_EQ(r.doc().history().entries().back(), 8) << "no history entry for a refused note";

    r.dialogs.answers = {"two"};
    r.focus(9);
    EXPECT_FALSE(r.doc().noteRefused());
    EXPECT_EQ(r.focusedId(), 9);
    // Only one password is remembered. Accepting "two" for P3 replaced "one", so P1 asks again
    // although it was opened before. The prompts so far are P1, P3 wrong, P3 right and P1
    // cancelled, which makes 4.
    r.dialogs.answers = {std::nullopt};
    r.focus(7);
    EXPECT_EQ(r.dialogs.captions.size(), 4u) << "accepting another password forgets the first";
    EXPECT_EQ(r.focusedId(), 9);
    EXPECT_EQ(r.dialogs.messages.size(), 1u) << "cancel says nothing";
}

// A click on a protected note, refused: the row pressed must not stay marked, and a
// second click on it asks again.
TEST(MainReaderDisplay, ARefusedClickKeepsTheNoteOnScreenMarked) {
    ReaderFixture r;
    r.form->resize(600, 400);
    // The row's rectangle and the mouse clicks need a window that is shown and laid out, hence the
    // fixed size and the processed events.
    r.form->show();
    QApplication::processEvents();
    // The notebook has no password and shows in PanelNotebook, so the refused clicks have a note
    // on screen to fall back to.
    r.focus(2);
    const QRect p3 = r.form->vst()->visualRect(r.form->vst()->navigatorModel()->indexOf(r.node(9)));
    // Both ways to be refused run in turn on the same row: cancelling, then a wrong password. The
    // second round is also the second click, which must ask again.
    for (std::optional<std::string> answer : {std::optional<std::string>{}, {"TWO"}}) {
        SCOPED_TRACE(answer.value_or("cancelled"));
        r.dialogs.answers = {answer};
        const size_t asked = r.dialogs.captions.size();
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // tree widget itself.
        QTest::mouseClick(r.form->vst()->viewport(), Qt::LeftButton, {}, p3.center());
        QApplication::processEvents();
        EXPECT_EQ(r.dialogs.captions.size(), asked + 1) << "every click asks";
        EXPECT_EQ(r.focusedId(), 2);
        EXPECT_TRUE(r.markedIs(2));
        EXPECT_FALSE(r.form->findChild<QWidget*>("PanelNotebook")->isHidden())
            << "the note on screen stays";
    }
}

TEST(MainReaderDisplay, PageCounterAndNoteButtons) {
    ReaderFixture r;
    // Seven pages: Welcome, Alpha, Beta, Gamma, P1, P2 and P3. The notebook and the note of
    // another kind are not counted.
    EXPECT_EQ(r.form->RzPanel1()->text(), "1 of 7");
    // MMButton9 and MMButton12 are off on the first page, MMButton11 and MMButton10 on the last,
    // as the end of this test shows.
    EXPECT_FALSE(r.enabled(&StatusButtons::MMButton9));
    EXPECT_FALSE(r.enabled(&StatusButtons::MMButton12));
    EXPECT_TRUE(r.enabled(&StatusButtons::MMButton11));
    EXPECT_TRUE(r.enabled(&StatusButtons::MMButton10));

    r.focus(2);  // a notebook shows the number of the last page before it
    EXPECT_EQ(r.form->RzPanel1()->text(), "1 of 7");
    // Welcome, Alpha and Beta come before this note, so the counter stands at 3.
    r.focus(5);  // a note of another kind: the counter still follows
    EXPECT_EQ(r.form->RzPanel1()->text(), "3 of 7");

    r.dialogs.answers = {"two"};
    r.focus(9);
    EXPECT_EQ(r.form->RzPanel1()->text(), "7 of 7");
    EXPECT_TRUE(r.enabled(&StatusButtons::MMButton12));
    EXPECT_FALSE(r.enabled(&StatusButtons::MMButton11));
    EXPECT_FALSE(r.enabled(&StatusButtons::MMButton10));
}

TEST(MainReaderDisplay, NoteCommandsStepThroughPages) {
    ReaderFixture r;
    // The steps run 2 to 3 to 4, then over note 5 to 6. TBItem9Click jumps to the first page, and
    // TBItem12Click steps back one page, which at page 1 leaves the focus alone.
    r.focus(2);
    r.form->TBItem11Click();
    EXPECT_EQ(r.focusedId(), 3) << "Next from a notebook goes into it";
    r.form->TBItem11Click();
    r.form->TBItem11Click();
    EXPECT_EQ(r.focusedId(), 6) << "notes of other kinds are passed over";
    r.form->TBItem9Click();
    EXPECT_EQ(r.focusedId(), 1);
    r.form->TBItem12Click();
    EXPECT_EQ(r.focusedId(), 1) << "nothing before the first page";
    // The last page is P3, so TBItem10Click runs into the password gate and needs its answer
    // ready.
    r.dialogs.answers = {"two"};
    r.form->TBItem10Click();
    EXPECT_EQ(r.focusedId(), 9);
    r.form->TBItem11Click();
    EXPECT_EQ(r.focusedId(), 9) << "nothing after the last page";
}

TEST(MainReaderDisplay, BackAndForwardThroughTheHistory) {
    ReaderFixture r;
    EXPECT_EQ(r.doc().history().entries(), (std::vector<int32_t>{1}));
    r.focus(3);
    r.focus(4);
    // The index counts from 0: the entries are 1, 3, 4 and the current one is the last.
    EXPECT_EQ(r.doc().history().index(), 2);
    r.doc().actHistoryBackExecute();
    EXPECT_EQ(r.focusedId(), 3);
    r.doc().actHistoryBackExecute();
    EXPECT_EQ(r.focusedId(), 1);
    // The action's enabled state is brought up to date by this call, so it has to come before the
    // check. The same goes for Forward at the end.
    r.form->actHistoryBackUpdate();
    EXPECT_FALSE(r.form->actions().actHistoryBack->isEnabled());
    r.doc().actHistoryForwardExecute();
    EXPECT_EQ(r.focusedId(), 3);
    EXPECT_EQ(r.doc().history().entries().size(), 3u) << "Back and Forward record nothing";
    // After two steps back and one forward the position is at 3, with 4 still ahead. Visiting a
    // new note there cuts off what lay ahead and appends it, which turns 1, 3, 4 into 1, 3, 6 and
    // leaves nothing to go forward to.
    r.focus(6);
    EXPECT_EQ(r.doc().history().entries(), (std::vector<int32_t>{1, 3, 6}));
    r.form->actHistoryForwardUpdate();
    EXPECT_FALSE(r.form->actions().actHistoryForward->isEnabled());
}

TEST(MainReaderDisplay, MouseBackAndForwardButtonsStepThroughTheHistory) {
    ReaderFixture r;
    r.form->show();
    r.focus(3);
    r.focus(4);
    // The buttons must work over the page and over the navigator alike. Each round goes from 4 to
    // 3 and back to 4, so the second target starts from the same history position as the first.
    for (QWidget* target : {r.form->rv()->viewport(), r.form->vst()->viewport()}) {
        SCOPED_TRACE(target->objectName().toStdString());
        QTest::mouseClick(target, Qt::BackButton, {}, QPoint(5, 5));
        EXPECT_EQ(r.focusedId(), 3);
        QTest::mouseClick(target, Qt::ForwardButton, {}, QPoint(5, 5));
        EXPECT_EQ(r.focusedId(), 4);
    }
}

TEST(MainReaderDisplay, LinksByIdAndByName) {
    ReaderFixture r;
    // Scheme and prefix are accepted in capitals, and the part after # is not taken as part of the
    // id.
    r.form->OpenLink("QUILLBOX://ID.4#intro");
    EXPECT_EQ(r.focusedId(), 4);
    r.form->OpenLink("quillbox://id.2");  // a notebook: not a page, nothing happens
    EXPECT_EQ(r.focusedId(), 4);
    EXPECT_TRUE(r.markedIs(4));
    // An id that is no number is ignored silently, like the notebook's id above. Only a name that
    // is not found brings a warning.
    r.form->OpenLink("quillbox://id.abc");
    EXPECT_EQ(r.focusedId(), 4);
    r.form->OpenLink("quillbox://go.notebook");
    EXPECT_EQ(r.focusedId(), 2) << "by name, any kind, any letter case";
    EXPECT_TRUE(r.dialogs.messages.empty());

    r.form->OpenLink("quillbox://go.Chapter Nine");
    EXPECT_EQ(r.focusedId(), 2);
    EXPECT_TRUE(r.markedIs(2)) << "a link that fails leaves the highlight on the note shown";
    ASSERT_EQ(r.dialogs.messages.size(), 1u);
    EXPECT_EQ(r.dialogs.messages[0].kind, mkWarning);
    EXPECT_EQ(r.dialogs.messages[0].text,
              "quillbox://go.Chapter Nine\r\n\r\nUnable to find the item where this Hyperlink "
              "links to.");
    // For a link by id the hint shows the note's name with the anchor in brackets; another target
    // is shown as it was written.
    EXPECT_EQ(r.form->rvItemHint("quillbox://id.3#intro"),
              "Left Click to launch \r\nAlpha (intro)");
    EXPECT_EQ(r.form->rvItemHint("readme.txt"), "Left Click to launch \r\nreadme.txt");
}

TEST(MainReaderDisplay, ZoomCommandsStayInRangeAndFollowTheBook) {
    ReaderFixture r;
    r.doc().ZoomIncreaseClick();
    EXPECT_EQ(r.doc().zoom(), 110);
    // One step is 10 points, so the first click reaches 1000 and the second must stay there. The
    // lower end works the same way: 30, 20, then still 20.
    r.doc().setZoom(990);
    r.doc().ZoomIncreaseClick();
    r.doc().ZoomIncreaseClick();
    EXPECT_EQ(r.doc().zoom(), 1000);
    r.doc().setZoom(30);
    r.doc().ZoomDecreaseClick();
    r.doc().ZoomDecreaseClick();
    EXPECT_EQ(r.doc().zoom(), 20);
    // Taken just before ZoomNormalClick so that the difference counts that call alone. The note
    // shown does not change, so its id goes into the history a second time.
    const size_t visits = r.doc().history().entries().size();
    r.doc().ZoomNormalClick();
    EXPECT_EQ(r.doc().zoom(), 100);
    EXPECT_EQ(r.doc().history().entries().size(), visits + 1) << "a zoom shows the note again";
}

TEST(MainReaderDisplay, SettingsAreWrittenOnCloseAndReadAtStart) {
    ReaderFixture r;
    r.form->setGeometry(40, 50, 700, 500);
    r.form->chooseThemeColor(QColor::fromRgb(0x202020));
    // The text colour is derived from the theme: a dark theme gets light text.
    EXPECT_EQ(r.form->scheme.windowText.rgb(), QColor::fromRgb(0xE8E8E8).rgb());
    r.form->close();

    // Built without a file name, so the book, the geometry and the theme must come from the
    // settings that close() wrote.
    TMainReaderForm next({});
    EXPECT_EQ(next.FileName, r.f.write());
    EXPECT_EQ(next.geometry(), QRect(40, 50, 700, 500));
    EXPECT_EQ(themeColor().rgb(), QColor::fromRgb(0x202020).rgb());
    // The theme is read through a free function, not from one form, so the default is put back and
    // the settings file removed to keep later tests independent of this one.
    next.chooseThemeColor(colorFromTColor(kKaruDefaultThemeColor));
    QFile::remove(GetAppDataFolder(kReaderDataFolder, false) + "qb_reader_tests.ini");
}

TEST(MainReaderDisplay, AnIdThatIsNoPageLeavesTheInitialNoteMarked) {
    BookFixture f;
    f.page(nullptr, u"Start");
    f.add(nullptr, nkNotebook, u"Notebook");
    f.book.initialNoteId = 1;
    DialogScript dialogs;
    // Id 2 is the notebook, which -id does not accept. The initial note must stay selected, not
    // merely shown.
    TMainReaderForm form({f.write(), "-id", "2"});
    form.show();
    // Gives the deferred part of the start, which handles the command line, a chance to run before
    // the selection is read.
    QApplication::processEvents();
    const QModelIndexList rows = form.vst()->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(NavigatorModel::nodeOf(rows[0])->record.Name, u"Start");
}

// Only F2 (or the menu) decides whether the navigator is hidden at the next start: a
// window without a book, or a book that starts collapsed, does not.
TEST(MainReaderDisplay, TheSavedNavigatorStateIsTheUsersChoice) {
    const QString settings = GetAppDataFolder(kReaderDataFolder, false) + "qb_reader_tests.ini";
    ReaderFixture r;
    {
        // The blocks make each window close and vanish before the next one reads the settings.
        // This first one opens without a book, then gets one, and must not save a hidden navigator
        // along the way.
        TMainReaderForm empty({});
        empty.show();
        QApplication::processEvents();
        EXPECT_FALSE(empty.navigatorCollapsed());
        empty.openChosenBook(r.f.write());
        EXPECT_FALSE(empty.navigatorCollapsed()) << "File > Open shows the book's navigator";
        empty.close();
    }
    {
        TMainReaderForm next({});
        next.show();
        QApplication::processEvents();
        EXPECT_FALSE(next.navigatorCollapsed());
        // Stands for F2 or the menu: the one step in this test that may change the saved state.
        next.actions().actToggleNavigator->trigger();
        EXPECT_TRUE(next.navigatorCollapsed());
        next.close();
    }
    // The book allows everything, so a collapsed navigator here can only come from the saved
    // choice.
    TMainReaderForm hidden({r.f.write()});
    hidden.show();
    QApplication::processEvents();
    EXPECT_TRUE(hidden.navigatorCollapsed()) << "F2 is remembered";
    QFile::remove(settings);
}

TEST(MainReaderDisplay, TheInstantResultsBoxIsRememberedChecked) {
    const QString settings = GetAppDataFolder(kReaderDataFolder, false) + "qb_reader_tests.ini";
    // Without a settings file the box starts checked, which the first round relies on.
    QFile::remove(settings);
    // The order matters, because each round starts from what the one before saved. Round one finds
    // the box checked and clicks it off; round two finds it off and clicks it on.
    for (const bool checked : {false, true}) {
        SCOPED_TRACE(checked);
        {
            TMainReaderForm form({});
            form.show();
            QCheckBox* box = form.searchPanel()->cbShowInstantResults();
            EXPECT_EQ(box->isChecked(), !checked) << "as the last run left it, checked at first";
            box->click();
            form.close();
        }
        TMainReaderForm next({});
        EXPECT_EQ(next.searchPanel()->cbShowInstantResults()->isChecked(), checked);
    }
    QFile::remove(settings);
}

TEST(MainReaderDisplay, AMaximizedWindowReturnsToTheSizeTheUserSet) {
    const QString settings = GetAppDataFolder(kReaderDataFolder, false) + "qb_reader_tests.ini";
    {
        ReaderFixture r;
        // Set before maximizing, since this is the size that must survive. Saving the maximized
        // geometry in its place would make the last check fail.
        r.form->setGeometry(40, 50, 700, 500);
        r.form->show();
        r.form->setWindowState(Qt::WindowMaximized);
        QApplication::processEvents();
        r.form->close();
    }
    TMainReaderForm next({});
    // Checked before show(), so the state must already be restored by the constructor.
    EXPECT_TRUE(next.windowState() & Qt::WindowMaximized);
    next.show();
    QApplication::processEvents();
    next.setWindowState(Qt::WindowNoState);
    // The change of window state may arrive through events, so they are processed before the
    // geometry is read.
    QApplication::processEvents();
    EXPECT_EQ(next.geometry(), QRect(40, 50, 700, 500));
    QFile::remove(settings);
}

// The average lightness (0 to 1) of an icon's drawn pixels; -1 when it draws nothing.
double inkLightness(const QIcon& icon) {
    // Only pixels with an alpha above 200 count, so soft edges do not blur the result. One black
    // and one white pixel give (0 + 1) / 2 = 0.5.
    const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 200) {
                sum += QColor(image.pixel(x, y)).lightnessF();
                ++n;
            }
    // An icon without a single solid pixel would divide by zero; -1 lies outside the lightness
    // range and marks that case.
    return n ? sum / n : -1;
}

TEST(MainReaderDisplay, StatusButtonsSayWhatTheyDoOnADarkThemeToo) {
    ReaderFixture r;
    r.form->show();
    const StatusButtons& b = r.form->statusButtons();
    const QImage zoomIn = b.MMButtonZoomIn->icon().pixmap(16, 16).toImage();
    const QImage forward = r.form->actions().actHistoryForward->icon().pixmap(16, 16).toImage();
    EXPECT_NE(zoomIn, forward) << "zooming must not look like Forward";
    EXPECT_NE(b.MMButtonZoomOut->icon().pixmap(16, 16).toImage(),
              r.form->actions().actHistoryBack->icon().pixmap(16, 16).toImage());

    // Two dark themes and a light one, so icons in one fixed ink colour could not pass all three.
    for (QColor theme : {QColor(0x202020), QColor(0x102040), QColor(0xF5E6D6)}) {
        SCOPED_TRACE(theme.name().toStdString());
        r.form->chooseThemeColor(theme);
        const QColor bar = r.form->statusBar()->palette().color(QPalette::Window);
        for (QToolButton* button : {b.MMButton9, b.MMButtonTop, b.MMButtonZoomIn}) {
            SCOPED_TRACE(button->objectName().toStdString());
            const double ink = inkLightness(button->icon());
            // Needed before the contrast check, which an empty icon would pass: with a bar of
            // lightness 0.13, -1 lies 1.13 away, well over 0.4.
            ASSERT_GE(ink, 0) << "the icon draws something";
            // With the same bar the ink needs a lightness above 0.53.
            EXPECT_GT(std::abs(ink - bar.lightnessF()), 0.4);
        }
        const QPalette tree = r.form->vst()->palette();
        EXPECT_GT(std::abs(tree.color(QPalette::WindowText).lightnessF() -
                           tree.color(QPalette::Base).lightnessF()),
                  0.4)
            << "the navigator's branch arrows";
    }
    // Puts the shared theme back for the tests that follow.
    r.form->chooseThemeColor(colorFromTColor(kKaruDefaultThemeColor));
}

TEST(MainReaderDisplay, DeferredStartFollowsTheCommandLine) {
    BookFixture f;
    f.page(nullptr, u"Start");
    f.page(nullptr, u"Intro");
    f.book.initialNoteId = 1;
    DialogScript dialogs;
    // Both switches are given and disagree. The result shows that -goto wins, although -id comes
    // later and names the book's own initial note.
    TMainReaderForm form({f.write(), "-goto", "Intro", "-id", "1"});
    form.show();
    // The switches take effect once the event loop runs, so the focus is read only after this.
    QApplication::processEvents();
    EXPECT_EQ(form.vst()->focusedNode()->record.Name, u"Intro");
}

}  // namespace
}  // namespace qb::test
