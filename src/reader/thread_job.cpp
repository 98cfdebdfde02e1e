/*
 * Starts, stops and replaces the worker thread, and queues its results so that those of an
 * outdated run are dropped on arrival.
 */
#include "reader/thread_job.h"

namespace qb {

void ThreadJob::cancel() {
    ++run_;
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    done_ = true;
}

void ThreadJob::launch(std::function<void(unsigned run)> work) {
    cancel();
    // The flag is cleared only after the join, so the old thread cannot miss its stop.
    stop_ = false;
    done_ = false;
    thread_ = std::thread([work = std::move(work), run = run_] { work(run); });
}

void ThreadJob::deliver(unsigned run, std::function<void()> work) {
    QMetaObject::invokeMethod(
        this,
        [this, run, work = std::move(work)] {
            if (run == run_) work();
        },
        Qt::QueuedConnection);
}

}  // namespace qb
