#include "display/auto_scroll.h"

#include <algorithm>
#include <chrono>

namespace qb {
namespace {

// A speed is pixels per tick of this length, whatever the frame rate.
constexpr int64_t kTickMs = 50;
// About one frame of a 60 Hz screen.
constexpr int kFrameMs = 16;
// At a page's end the timer wakes only to turn the page, or this often to notice a
// page that grew (zoom) and can scroll again.
constexpr int kLongestWaitMs = 250;
// A stalled event loop must not make the page leap when it runs again.
constexpr int64_t kLongestStepMs = 100;
// The turn comes when more than this many whole seconds passed since the note was shown.
constexpr uint32_t kTurnAfterSeconds = 2;

int64_t steadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

AutoScroll::AutoScroll(ScrollingPage& page, Clock clock, QObject* parent)
    : QObject(parent), page_(page), clock_(clock ? std::move(clock) : steadyMilliseconds) {
    timer_.setObjectName("Timer1");
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kFrameMs);
    connect(&timer_, &QTimer::timeout, this, &AutoScroll::Timer1Timer);
}

void AutoScroll::TBItem3Click(int pixelsPerTick) {
    start(pixelsPerTick);
}

void AutoScroll::TBItem13Click() {
    idle();
    mouseMove_ = false;
    emit stateChanged();
}

void AutoScroll::TBItem14Click() {
    mouseMove_ = !mouseMove_;
    if (mouseMove_)
        emit stateChanged();
    else
        TBItem13Click();
}

void AutoScroll::rvMouseMove(int y) {
    if (!mouseMove_) return;
    const int h = page_.viewHeight();
    const int t = h / 3;
    // Positions on a border belong to no zone; a move from one outer third straight to
    // the other keeps the direction, as only the middle third stops.
    if (0 < y && y < t && !active_) {
        start(-1);
    } else if (t < y && y < h - t && active_) {
        idle();
        emit stateChanged();
    } else if (h - t < y && y < h && !active_) {
        start(+1);
    }
}

void AutoScroll::noteShown() {
    NoteShownAt = static_cast<uint32_t>(now() / 1000);
    lastTickAt_ = now();
    carried_ = 0;
    if (active_) timer_.start(kFrameMs);
}

void AutoScroll::Timer1Timer() {
    const int64_t at = now();
    const int64_t elapsed = std::clamp<int64_t>(at - lastTickAt_, 0, kLongestStepMs);
    lastTickAt_ = at;
    if (!active_ || PageLoading) return;
    if (page_.scrollPosition() != page_.maxScrollPosition()) {
        timer_.setInterval(kFrameMs);
        scrollBy(elapsed);
        return;
    }
    carried_ = 0;
    if (turnIsDue())
        page_.nextNote();
    else
        waitForTurn();
}

void AutoScroll::start(int step) {
    active_ = true;
    step_ = step;
    carried_ = 0;
    lastTickAt_ = now();
    timer_.start(kFrameMs);
    emit stateChanged();
}

// Nothing scrolls, so nothing ticks.
void AutoScroll::idle() {
    active_ = false;
    step_ = 0;
    carried_ = 0;
    timer_.stop();
}

int64_t AutoScroll::now() const {
    return clock_();
}

void AutoScroll::scrollBy(int64_t elapsedMs) {
    const int64_t distance = carried_ + step_ * elapsedMs;
    const auto whole = static_cast<int>(distance / kTickMs);  // toward zero either way
    carried_ = distance % kTickMs;
    if (whole == 0) return;
    const int target = page_.scrollPosition() + whole;
    page_.scrollToPosition(target);
    // Clamped at an edge: a fraction kept there would leap once the range grows.
    if (page_.scrollPosition() != target) carried_ = 0;
}

// Whole seconds since the note was shown, as a wrapping tick count gives them.
uint32_t AutoScroll::secondsShown() const {
    return static_cast<uint32_t>(now() / 1000) - NoteShownAt;
}

bool AutoScroll::turnIsDue() const {
    return secondsShown() > kTurnAfterSeconds;
}

void AutoScroll::waitForTurn() {
    const int64_t at = now();
    const int64_t dueAt = (at / 1000 + (kTurnAfterSeconds + 1 - secondsShown())) * 1000;
    timer_.setInterval(static_cast<int>(std::clamp<int64_t>(dueAt - at, kFrameMs, kLongestWaitMs)));
}

}  // namespace qb
