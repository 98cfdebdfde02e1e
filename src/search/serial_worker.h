#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace qb::search {

// Runs jobs one after another, in the order they were posted, on a thread of its own,
// so that the poster can go on with its part of the work on another core.
class SerialWorker {
public:
    // At most `capacity` jobs wait; post() blocks beyond that, so that a fast poster
    // cannot pile up memory.
    explicit SerialWorker(size_t capacity);
    // Drops the jobs still waiting, lets the running one end and joins the thread.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    void post(std::function<void()> job);
    // Blocks until every posted job has run. The first job that throws ends the work:
    // the jobs after it are dropped and wait() rethrows its exception.
    void wait();

private:
    void run();

    const size_t capacity_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    bool running_ = false;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::thread thread_;  // last, so that it starts once the rest is ready
};

}  // namespace qb::search
