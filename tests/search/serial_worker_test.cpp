/*
 * Checks that SerialWorker runs posted jobs in their order, and that a job's exception skips the
 * later jobs and comes out of wait().
 */
#include "search/serial_worker.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace qb::search {
namespace {

TEST(SerialWorker, RunsJobsInOrderAndStopsAtTheFirstFailure) {
    std::vector<int> ran;
    SerialWorker worker(2);
    for (int job = 1; job <= 50; ++job) worker.post([&ran, job] { ran.push_back(job); });
    // The jobs write to ran without a lock, so it may be read only after this returns.
    worker.wait();
    ASSERT_EQ(ran.size(), 50u);
    for (int job = 1; job <= 50; ++job) EXPECT_EQ(ran[static_cast<size_t>(job - 1)], job);

    ran.clear();
    worker.post([&ran] { ran.push_back(1); });
    worker.post([] { throw std::runtime_error("disk full"); });
    worker.post([&ran] { ran.push_back(3); });
    EXPECT_THROW(worker.wait(), std::runtime_error);
    EXPECT_EQ(ran, std::vector<int>{1});
}

}  // namespace
}  // namespace qb::search
