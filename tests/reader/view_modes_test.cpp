// The window's reading modes: auto-scroll turning pages, full screen and back, and the
// navigator shown again.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <functional>

#include "display/auto_scroll.h"
#include "display/page_view.h"
#include "reader/navigator_view.h"
#include "reader_fixtures.h"

namespace qb::test {
namespace {

// Finds an item of the auto-scroll menu by its exact caption, or returns null when no item has it.
// Callers trigger the result directly, so they have to pass a caption that is in the menu.
QAction* autoScrollItem(const TMainReaderForm& form, const QString& caption) {
    for (QAction* item : form.findChild<QMenu*>("AutoScrollMenu")->actions())
        if (item->text() == caption) return item;
    return nullptr;
}

// Drives auto-scroll by hand: the test supplies the clock and calls the timer's handler itself, so
// page turns depend on the value of now and nobody has to wait. The book holds a page, a notebook
// and a second page, so that turning has something to skip.
TEST(ViewModes, AutoScrollTurnsShortPagesAndStopsAtTheLastOne) {
    BookFixture f;
    f.allowEverything();
    f.page(nullptr, u"One");
    f.add(nullptr, nkNotebook, u"Group");
    f.page(nullptr, u"Two");
    f.book.initialNoteId = 1;
    DialogScript dialogs;
    TMainReaderForm form({f.write()});
    AutoScroll& scroll = form.autoScroll();
    int64_t now = 0;
    // The lambda holds now by reference, so each later assignment moves the clock. It is set
    // before noteShown(), which makes 0 the moment from which the first note's time counts.
    scroll.setClock([&now] { return now; });
    scroll.noteShown();  // the first note counts as shown when the fake clock starts

    autoScrollItem(form, "Medium")->trigger();
    EXPECT_EQ(scroll.step(), 8);
    // One millisecond short of the three seconds this short page stays, so the tick must not turn
    // it; the tick at 3000 does.
    now = 2999;
    scroll.Timer1Timer();
    EXPECT_EQ(form.vst()->focusedNode()->record.Name, u"One");
    now = 3000;
    scroll.Timer1Timer();
    EXPECT_EQ(form.vst()->focusedNode()->record.Name, u"Two") << "past the notebook";
    EXPECT_TRUE(scroll.AutoScrollActive()) << "a note change keeps scrolling";
    EXPECT_EQ(scroll.step(), 8);

    // The second page has been showing since 3000, so its three seconds are over at 6000. With
    // nothing left to turn to, that tick ends the scrolling and leaves the note as it is.
    now = 6000;
    scroll.Timer1Timer();
    EXPECT_EQ(form.vst()->focusedNode()->record.Name, u"Two");
    EXPECT_FALSE(scroll.AutoScrollActive()) << "no next note stops auto-scroll";
    EXPECT_FALSE(scroll.Timer1().isActive());

    // Mouse-move scrolling is switched on and timed scrolling started again, as the last page had
    // stopped it. Both are then running when the window closes, and closing has to end both.
    form.actions().TBItem14->trigger();
    EXPECT_TRUE(scroll.MouseMoveScrolling());
    autoScrollItem(form, "Jack Rabbit")->trigger();
    form.close();
    EXPECT_FALSE(scroll.AutoScrollActive()) << "closing stops auto-scroll";
    EXPECT_FALSE(form.actions().TBItem14->isChecked());
}

// Reading on into a protected note would ask for its password at every turn.
TEST(ViewModes, AutoScrollStopsBeforeAProtectedNoteWithoutAsking) {
    BookFixture f;
    f.allowEverything();
    f.page(nullptr, u"Open");
    // The password is stored in scrambled form, and having one is what makes this second note
    // protected.
    f.page(nullptr, u"Secret")->record.changeRare().Password = ScramblePassword("pw");
    f.book.initialNoteId = 1;
    DialogScript dialogs;
    TMainReaderForm form({f.write()});
    AutoScroll& scroll = form.autoScroll();
    int64_t now = 0;
    scroll.setClock([&now] { return now; });
    scroll.noteShown();
    autoScrollItem(form, "Fast")->trigger();
    // The clock variable is also the loop variable, so the ticks see 3000, 6000 and 9000. The
    // ticks that follow the stop must not turn the page or ask for the password either.
    for (now = 3000; now <= 9000; now += 3000) scroll.Timer1Timer();
    EXPECT_EQ(form.vst()->focusedNode()->record.Name, u"Open");
    EXPECT_FALSE(scroll.AutoScrollActive());
    EXPECT_TRUE(dialogs.captions.empty()) << "no password was asked for";
}

// The person taking over stops it: a key that moves, Escape, Space, or a click.
TEST(ViewModes, AutoScrollStopsWhenThePersonTakesOver) {
    BookFixture f;
    f.allowEverything();
    f.page(nullptr, u"One");
    f.book.initialNoteId = 1;
    DialogScript dialogs;
    TMainReaderForm form({f.write()});
    form.show();
    AutoScroll& scroll = form.autoScroll();
    // Each action is a lambda that runs only when its turn comes, after scrolling has been
    // started. Page Down is sent to the navigator tree and the rest to the page, so both widgets
    // have to notice the person.
    const struct {
        const char* what;
        std::function<void()> act;
    } takeOvers[] = {
        {"Escape", [&] { QTest::keyClick(form.rv(), Qt::Key_Escape); }},
        {"Space", [&] { QTest::keyClick(form.rv(), Qt::Key_Space); }},
        {"Down", [&] { QTest::keyClick(form.rv(), Qt::Key_Down); }},
        {"Page Down", [&] { QTest::keyClick(form.vst(), Qt::Key_PageDown); }},
        {"a click on the page", [&] { QTest::mouseClick(form.rv()->viewport(), Qt::LeftButton); }},
    };
    // Every case starts the scrolling again, because the one before stopped it. The assertion
    // before the action makes sure that the stop is the action's doing and not a start that never
    // happened.
    for (const auto& t : takeOvers) {
        SCOPED_TRACE(t.what);
        autoScrollItem(form, "Slow")->trigger();
        ASSERT_TRUE(scroll.AutoScrollActive());
        t.act();
        EXPECT_FALSE(scroll.AutoScrollActive());
    }
    autoScrollItem(form, "Slow")->trigger();
    QTest::keyClick(form.rv(), Qt::Key_A);
    EXPECT_TRUE(scroll.AutoScrollActive()) << "a key that does not move goes on";
    scroll.TBItem13Click();
}

TEST(ViewModes, FullScreenAndBackRestoresTheBounds) {
    DialogScript dialogs;
    TMainReaderForm form({});
    form.show();
    form.setGeometry(40, 50, 500, 400);
    // Shortcuts reach only an active window, so the keys below would do nothing if the test did
    // not wait for activation here.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const ReaderActions& a = form.actions();
    // MMButton14 belongs to the normal window and MMButton15 to full screen. Exactly one of them
    // is visible and enabled at a time, and the loop checks that they change places on every
    // switch.
    EXPECT_TRUE(a.MMButton14->isVisible() && a.MMButton14->isEnabled());
    EXPECT_FALSE(a.MMButton15->isVisible() || a.MMButton15->isEnabled());

    // F11 and F12 each enter and leave. Escape only leaves, which the check after the loop
    // confirms from the normal window.
    const std::pair<Qt::Key, Qt::Key> enterAndLeave[] = {
        {Qt::Key_F11, Qt::Key_F11}, {Qt::Key_F12, Qt::Key_F12}, {Qt::Key_F11, Qt::Key_Escape}};
    for (auto [enter, leave] : enterAndLeave) {
        SCOPED_TRACE(QKeySequence(enter).toString().toStdString() + " then " +
                     QKeySequence(leave).toString().toStdString());
        QTest::keySequence(&form, QKeySequence(enter));
        EXPECT_TRUE(form.isFullScreen());
        const QWidget* chromeParts[] = {form.menuBar(), form.statusBar(), form.mainToolbar(),
                                        form.navigatorTabs()};
        for (const QWidget* chrome : chromeParts)
            EXPECT_FALSE(chrome->isVisible()) << "the page alone";
        // The window system answers the change of state with the new bounds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.geometry() == form.screen()->geometry(); }))
            << form.geometry().width() << "x" << form.geometry().height();
        EXPECT_FALSE(a.MMButton14->isVisible() || a.MMButton14->isEnabled());
        EXPECT_TRUE(a.MMButton15->isVisible() && a.MMButton15->isEnabled());
        // The switch must not leave the window with painting turned off.
        EXPECT_TRUE(form.updatesEnabled());

        QTest::keySequence(&form, QKeySequence(leave));
        EXPECT_FALSE(form.isFullScreen());
        EXPECT_TRUE(form.menuBar()->isVisible() && form.statusBar()->isVisible() &&
                    form.mainToolbar()->isVisible() && form.navigatorTabs()->isVisible());
        // The old bounds also arrive from the window system after a delay, hence the wait. They
        // are compared in every round, so an error that builds up over repeated switches would
        // show.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.geometry() == QRect(40, 50, 500, 400); }))
            << form.geometry().width() << "x" << form.geometry().height();
        EXPECT_TRUE(a.MMButton14->isVisible() && a.MMButton14->isEnabled());
        EXPECT_FALSE(a.MMButton15->isVisible() || a.MMButton15->isEnabled());
    }
    QTest::keySequence(&form, QKeySequence(Qt::Key_Escape));
    EXPECT_FALSE(form.isFullScreen()) << "Escape does not enter full screen";

    // Set while the window is in its normal state, so that the next switch to full screen is the
    // one that reads it.
    form.fullScreenKeepsBars = true;
    QTest::keySequence(&form, QKeySequence(Qt::Key_F12));
    EXPECT_TRUE(form.isFullScreen() && form.menuBar()->isVisible() &&
                form.navigatorTabs()->isVisible())
        << "the setting keeps the bars";
    QTest::keySequence(&form, QKeySequence(Qt::Key_F12));
    EXPECT_FALSE(form.isFullScreen());
    QTest::keySequence(&form, QKeySequence("Ctrl+Q"));
    EXPECT_FALSE(form.isVisible()) << "Ctrl+Q quits";
}

// Shuts the navigator as a drag of the splitter would, then brings it back through its menu
// action.
TEST(ViewModes, TheNavigatorDraggedShutComesBackAtAQuarterOfTheWindow) {
    DialogScript dialogs;
    TMainReaderForm form({});
    form.resize(800, 500);
    form.show();
    // Lets the layout run, so that the splitter has its real width when it is read for the new
    // sizes.
    QApplication::processEvents();
    form.splitter()->setSizes({0, form.splitter()->width()});
    // setSizes() does not emit splitterMoved, which a real drag does, so the test emits it to let
    // the window notice the collapse. Position 0 of handle 1 means that the first pane has no
    // width left.
    emit form.splitter()->splitterMoved(0, 1);
    ASSERT_TRUE(form.navigatorCollapsed());
    form.actions().actToggleNavigator->trigger();
    // The window is 800 wide, so the navigator returns at 200.
    EXPECT_EQ(form.splitter()->sizes().value(0), form.width() / 4);
    EXPECT_TRUE(form.actions().actToggleNavigator->isChecked());
    form.close();
}

}  // namespace
}  // namespace qb::test
