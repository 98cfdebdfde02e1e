/*
 * Hands jobs from a posting thread to one worker thread through a bounded queue. One mutex guards
 * the queue and the flags, and one condition variable carries news both ways, so each wait tests
 * its own condition again.
 */
#include "search/serial_worker.h"

#include <utility>

namespace qb::search {

SerialWorker::SerialWorker(size_t capacity) : capacity_(capacity), thread_([this] { run(); }) {}

SerialWorker::~SerialWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    changed_.notify_all();
    thread_.join();
}

void SerialWorker::post(std::function<void()> job) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.size() < capacity_ || failure_; });
    if (failure_) return;  // wait() reports it
    jobs_.push_back(std::move(job));
    changed_.notify_all();
}

void SerialWorker::wait() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the job being run has already left it.
    changed_.wait(lock, [this] { return (jobs_.empty() && !running_) || failure_; });
    // Taking the exception out clears it, so later jobs can be posted and run.
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void SerialWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        // The job runs unlocked, so posting can go on meanwhile.
        lock.unlock();
        std::exception_ptr failure;
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        running_ = false;
        if (failure) {
            failure_ = failure;
            jobs_.clear();
        }
        changed_.notify_all();
    }
}

}  // namespace qb::search
