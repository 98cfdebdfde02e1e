#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <thread>

namespace qb {

// Work that runs on a thread of its own, one run at a time, and hands its results to
// the window's thread. Only the latest run delivers: once cancel() or launch() returns,
// nothing more arrives from an earlier run. Derived classes call cancel() in their
// destructor, before the members the thread uses go.
class ThreadJob : public QObject {
public:
    using QObject::QObject;

    // Asks the running work to stop and waits until its thread has ended.
    void cancel();
    bool running() const { return thread_.joinable() && !done_; }

protected:
    // Cancels any running work and starts `work` on a new thread with the run's number.
    void launch(std::function<void(unsigned run)> work);
    // Runs `work` on the window's thread, unless another run has started meanwhile.
    void deliver(unsigned run, std::function<void()> work);
    // Called on the window's thread when the run has delivered its last result.
    void markDone() { done_ = true; }
    bool stopRequested() const { return stop_.load(std::memory_order_relaxed); }

private:
    unsigned run_ = 0;  // touched on the window's thread only
    std::atomic<bool> stop_{false};
    bool done_ = true;
    std::thread thread_;
};

}  // namespace qb
