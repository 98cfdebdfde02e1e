/*
 * Drives automatic scrolling with a fake page and a clock set by hand, so that no test has to
 * wait. Each tick calls the timer handler directly: it moves the page by the time passed since the
 * last tick, and at the end of the page it asks for the next note. That turn also depends on when
 * noteShown was last called. Speeds are pixels per 50 ms.
 */
#include "display/auto_scroll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "qt_test_app.h"

namespace qb {
namespace {

// Holds the scroll position in a plain number kept within 0 to max and counts the turns. A turn
// changes neither the position nor max, so the page stays at its end unless onTurn does something
// about it.
struct FakePage : ScrollingPage {
    int position = 0;
    int max = 10000;
    int height = 300;
    int turns = 0;
    std::function<void()> onTurn;

    int scrollPosition() const override { return position; }
    int maxScrollPosition() const override { return max; }
    void scrollToPosition(int pixels) override { position = std::clamp(pixels, 0, max); }
    int viewHeight() const override { return height; }
    void nextNote() override {
        ++turns;
        if (onTurn) onTurn();
    }
};

// A page with a hand-driven clock; the note was shown at `shownAtMs`.
struct Scrolling {
    FakePage page;
    int64_t now = 0;
    // The scroller refers to page and its clock reads now, so both are declared before it. The
    // clock holds this, so a Scrolling must not be copied or moved.
    AutoScroll scroll{page, [this] { return now; }};

    explicit Scrolling(int64_t shownAtMs = 0) {
        // The clock is set first, because noteShown takes its time from it.
        now = shownAtMs;
        scroll.noteShown();
    }
    // Ticks every `frameMs` until `ms` have passed; the pixels each tick moved.
    std::vector<int> run(int64_t ms, int64_t frameMs = 16) {
        std::vector<int> moves;
        for (int64_t end = now + ms; now < end;) {
            // The last tick is cut short to land on the end: 50 ms in frames of 16 ticks at 16,
            // 32, 48 and 50.
            now = std::min(now + frameMs, end);
            const int before = page.position;
            scroll.Timer1Timer();
            moves.push_back(page.position - before);
        }
        return moves;
    }
};

TEST(AutoScroll, EachSpeedScrollsItsPixelsPerTickEvenlyAcrossFrames) {
    for (const ScrollSpeed& speed : kScrollSpeeds) {
        SCOPED_TRACE(speed.caption);
        Scrolling s;
        s.scroll.TBItem3Click(speed.pixelsPerTick);
        EXPECT_TRUE(s.scroll.Timer1().isActive());
        s.run(50, 50);
        EXPECT_EQ(s.page.position, speed.pixelsPerTick) << "one 50 ms tick";

        const std::vector<int> moves = s.run(1600);
        // One tick from the first 50 ms and 1600 / 50 = 32 from this run make 33.
        EXPECT_EQ(s.page.position, speed.pixelsPerTick * 33) << "20 ticks a second";
        // No frame leaps: each moves the whole pixels its 16 ms are worth, or one more.
        const int share = speed.pixelsPerTick * 16 / 50;
        for (int move : moves) EXPECT_TRUE(move == share || move == share + 1) << move;
    }
}

TEST(AutoScroll, ALoadingPageHoldsStillAndDoesNotCatchUpAfterwards) {
    Scrolling s;
    s.scroll.TBItem3Click(8);
    s.scroll.setPageLoading(true);
    s.run(1000);
    EXPECT_EQ(s.page.position, 0);
    s.scroll.setPageLoading(false);
    s.run(50, 50);
    // The second spent loading would have been worth 160 pixels; just the 50 ms after it count.
    EXPECT_EQ(s.page.position, 8);
}

TEST(AutoScroll, AStalledClockDoesNotMakeThePageLeap) {
    Scrolling s;
    s.scroll.TBItem3Click(8);
    s.run(5000, 5000);
    // 5000 ms would be 800 pixels, but 100 ms are two ticks of 8.
    EXPECT_EQ(s.page.position, 16) << "at most 100 ms worth";
}

TEST(AutoScroll, TheEndOfAPageTurnsOnceTheNoteWasShownMoreThanTwoWholeSeconds) {
    struct Case {
        const char* name;
        int64_t shownAtMs;
        int max;
        int64_t runMs;
        int turns;
    };
    // Both times are cut to whole seconds before they are compared. Shown at 5900 is second 5;
    // 7999 is second 7, a difference of 2, and 8000 is second 8, a difference of 3, which turns.
    const Case cases[] = {
        // 8 px per tick reaches 1600 px after 10 s: the wait is long over.
        {"long page turns as its end is reached", 0, 1600, 10050, 1},
        {"short page: 1.99 s later the second count is still 2", 5900, 0, 2099, 0},
        {"short page: second 8 is 3 whole seconds after second 5", 5900, 0, 2100, 1},
        {"end reached within 2 s waits for the count", 0, 8, 2990, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scrolling s(c.shownAtMs);
        s.page.max = c.max;
        s.scroll.TBItem3Click(8);
        // Stands for the next note appearing, which starts the wait again; the fake page itself
        // stays at its end.
        s.page.onTurn = [&] { s.scroll.noteShown(); };
        s.run(c.runMs);
        EXPECT_EQ(s.page.turns, c.turns);
    }
}

TEST(AutoScroll, WaitingAtTheEndTicksRarelyAndWakesForTheTurn) {
    Scrolling s(1500);
    s.page.max = 0;
    s.scroll.TBItem3Click(8);
    s.run(16);
    // The note appeared in second 1, so the turn is due in second 4. That is 2484 ms away, and the
    // interval stops at 250.
    EXPECT_EQ(s.scroll.Timer1().interval(), 250);
    s.now = 3850;
    s.scroll.Timer1Timer();
    EXPECT_EQ(s.scroll.Timer1().interval(), 150) << "the turn is due at 4.0 s";
}

TEST(AutoScroll, TheLastNoteStopsScrollingWhenItsEndIsReached) {
    Scrolling s;
    // 40 pixels are reached in the second tick, but the turn comes at second 3. The run goes on to
    // 4000 ms, to show that no other turn follows.
    s.page.max = 40;
    s.page.onTurn = [&] { s.scroll.TBItem13Click(); };  // Next Note finds none
    s.scroll.TBItem3Click(32);
    s.run(4000);
    EXPECT_EQ(s.page.turns, 1);
    EXPECT_EQ(s.page.position, 40);
    EXPECT_FALSE(s.scroll.AutoScrollActive());
    EXPECT_EQ(s.scroll.step(), 0);
    EXPECT_FALSE(s.scroll.Timer1().isActive());
}

TEST(AutoScroll, MouseZonesAndTheirBorders) {
    // Height 300: the thirds are 1..99 up, 101..199 stop, 201..299 down.
    struct Case {
        int y;
        bool startsActive;  // scrolling down when the mouse moves
        int step;
    };
    // Border lines such as 100 and 200, and places outside the view, belong to no zone and leave
    // the state as it was: 100 gives 0 when idle and 1 when already scrolling.
    const Case cases[] = {
        {0, false, 0},   {1, false, -1},  {99, false, -1}, {100, false, 0}, {101, false, 0},
        {200, false, 0}, {201, false, 1}, {299, false, 1}, {300, false, 0}, {-5, false, 0},
        {100, true, 1},  {101, true, 0},  {150, true, 0},  {199, true, 0},  {200, true, 1},
        {50, true, 1},  // from the lower third straight to the upper keeps going down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << (c.startsActive ? " active" : ""));
        Scrolling s;
        s.scroll.TBItem14Click();
        // 250 lies in the lower third, so scrolling down starts before the move under test.
        if (c.startsActive) s.scroll.rvMouseMove(250);
        s.scroll.rvMouseMove(c.y);
        EXPECT_EQ(s.scroll.step(), c.step);
        EXPECT_EQ(s.scroll.AutoScrollActive(), c.step != 0);
        EXPECT_EQ(s.scroll.Timer1().isActive(), c.step != 0) << "nothing scrolls, nothing ticks";
    }
}

TEST(AutoScroll, TheMouseDoesNothingOutsideMouseMoveMode) {
    Scrolling s;
    s.scroll.rvMouseMove(250);
    EXPECT_FALSE(s.scroll.AutoScrollActive());
    s.scroll.TBItem3Click(4);
    s.scroll.rvMouseMove(150);
    EXPECT_EQ(s.scroll.step(), 4) << "the middle third stops only in mouse-move mode";
}

TEST(AutoScroll, UpwardAtTheTopStaysThereAndNeverTurns) {
    Scrolling s;
    s.scroll.TBItem14Click();
    s.scroll.rvMouseMove(10);
    s.run(5000);
    EXPECT_EQ(s.page.position, 0);
    // The page is at its top, far from its end at 10000, so waiting 5 seconds brings no turn.
    EXPECT_EQ(s.page.turns, 0);

    Scrolling shortPage;
    // With max 0, position 0 is the top and the end at once, so the turn comes at second 3 even
    // when scrolling up.
    shortPage.page.max = 0;
    shortPage.scroll.TBItem14Click();
    shortPage.scroll.rvMouseMove(10);
    shortPage.run(3000);
    EXPECT_EQ(shortPage.page.turns, 1) << "a page too short to scroll is at its end";
}

TEST(AutoScroll, MouseMoveModeScrollsOnePixelPerTickAndSwitchingItOffStops) {
    Scrolling s;
    s.scroll.TBItem14Click();
    EXPECT_TRUE(s.scroll.MouseMoveScrolling());
    s.scroll.rvMouseMove(250);
    s.run(1000);
    // 1000 ms are 20 ticks of one pixel.
    EXPECT_EQ(s.page.position, 20);
    // The same call switches the mode off again.
    s.scroll.TBItem14Click();
    EXPECT_FALSE(s.scroll.MouseMoveScrolling());
    EXPECT_FALSE(s.scroll.AutoScrollActive());
    EXPECT_FALSE(s.scroll.Timer1().isActive());
    s.run(1000);
    EXPECT_EQ(s.page.position, 20);
}

TEST(AutoScroll, StopScrollingEndsMouseMoveModeToo) {
    Scrolling s;
    s.scroll.TBItem14Click();
    s.scroll.rvMouseMove(250);
    s.scroll.TBItem13Click();
    EXPECT_FALSE(s.scroll.MouseMoveScrolling());
    EXPECT_EQ(s.scroll.step(), 0);
    // The lower third would start scrolling again if the mode were still on.
    s.scroll.rvMouseMove(250);
    EXPECT_FALSE(s.scroll.AutoScrollActive());
}

TEST(AutoScroll, ANewNoteKeepsTheSpeedAndStartsTheWaitAgain) {
    Scrolling s;
    s.page.max = 0;
    s.scroll.TBItem3Click(16);
    // The new note starts in second 2 and the run ends in second 3. Counted from the first note, 3
    // seconds would have passed and the page would have turned.
    s.now = 2500;
    s.scroll.noteShown();
    s.run(1000);
    EXPECT_EQ(s.page.turns, 0) << "second 3 is 1 second after the new note's second 2";
    EXPECT_EQ(s.scroll.step(), 16);
    EXPECT_TRUE(s.scroll.Timer1().isActive());
}

}  // namespace
}  // namespace qb
