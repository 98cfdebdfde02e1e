#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace qb {

// The speeds of the "Auto scroll" drop-down: pixels per 50 ms tick.
struct ScrollSpeed {
    const char* caption;
    int pixelsPerTick;
};
inline constexpr ScrollSpeed kScrollSpeeds[] = {
    {"Snails Pace", 1}, {"Very Slow", 2}, {"Slow", 4},
    {"Medium", 8},      {"Fast", 16},     {"Jack Rabbit", 32},
};

// The page auto-scroll moves, and the turn to the next note at its end.
class ScrollingPage {
public:
    virtual ~ScrollingPage() = default;
    virtual int scrollPosition() const = 0;
    virtual int maxScrollPosition() const = 0;
    // The page clamps `pixels` to its range.
    virtual void scrollToPosition(int pixels) = 0;
    // The viewer's height in pixels, for the zones of mouse-move scrolling.
    virtual int viewHeight() const = 0;
    // Next Note: shows the next rich-text note, or stops auto-scroll at the last one.
    virtual void nextNote() = 0;
};

// Hands-free reading: the page scrolls at one of six speeds (pixels per 50 ms tick)
// or, in mouse-move mode, one pixel per tick while the mouse rests in the upper or
// lower third of the page, and turns to the next note at the end of a page once the
// note has been shown for more than 2 whole seconds.
//
// The scrolling is smooth: `Timer1` ticks once per screen frame and moves the page by
// the pixels that the elapsed time is worth at the chosen speed, carrying fractions to
// the next frame. It runs only while something scrolls, and ticks rarely while it
// waits at a page's end.
class AutoScroll : public QObject {
    Q_OBJECT
public:
    // Milliseconds of a monotonic clock.
    using Clock = std::function<int64_t()>;

    // `page` must outlive the auto-scroll. Without a clock the steady clock is used.
    explicit AutoScroll(ScrollingPage& page, Clock clock = {}, QObject* parent = nullptr);

    // Replaces the clock (tests drive the time themselves).
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // The speed commands: `pixelsPerTick` is the item's tag (1 to 32).
    void TBItem3Click(int pixelsPerTick);
    // Stop Scrolling; also what Next Note does when it finds no next note.
    void TBItem13Click();
    // Use Mouse Move Scrolling: toggles the mode; switched off, it stops scrolling.
    void TBItem14Click();
    // One tick of the clock; the timer calls it, tests may too.
    void Timer1Timer();
    // The mouse moved over the page, `y` pixels below the viewer's top.
    void rvMouseMove(int y);

    // A note was shown: the wait for the turn starts now; running scrolling goes on.
    void noteShown();
    // While a page is loading the ticks do nothing.
    void setPageLoading(bool loading) { PageLoading = loading; }

    bool AutoScrollActive() const { return active_; }
    bool MouseMoveScrolling() const { return mouseMove_; }
    // Pixels per tick: the speed, -1 or +1 in mouse-move mode, 0 when stopped.
    int step() const { return step_; }
    const QTimer& Timer1() const { return timer_; }

signals:
    // The running state or the mode changed (for the menu's check marks).
    void stateChanged();

private:
    void start(int step);
    void idle();
    int64_t now() const;
    void scrollBy(int64_t elapsedMs);
    uint32_t secondsShown() const;
    bool turnIsDue() const;
    void waitForTurn();

    ScrollingPage& page_;
    Clock clock_;
    QTimer timer_;
    bool active_ = false;
    bool mouseMove_ = false;
    bool PageLoading = false;
    int step_ = 0;
    // Whole seconds of the clock when the note was shown; wraps as a tick count does.
    uint32_t NoteShownAt = 0;
    int64_t lastTickAt_ = 0;
    // The part of a pixel not scrolled yet, in pixel-milliseconds (a pixel is 50): kept
    // exact so that a speed adds up to its pixels per second.
    int64_t carried_ = 0;
};

}  // namespace qb
