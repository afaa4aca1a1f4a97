#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/core/Workers.h"

namespace {

// Every job runs exactly once, however the jobs and the workers compare.
TEST(Workers, EachJobRunsOnce) {
    struct Case {
        size_t jobs;
        size_t workers;
    };
    for (const Case c : {Case{0, 4}, Case{1, 4}, Case{6, 6}, Case{50, 4}, Case{3, 0}, Case{5, 1}}) {
        std::vector<std::atomic<int>> runs(c.jobs);
        br::runJobs(c.jobs, c.workers, [&](size_t i) { ++runs[i]; });
        for (size_t i = 0; i < c.jobs; ++i)
            EXPECT_EQ(runs[i].load(), 1) << "job " << i << " of " << c.jobs << " on " << c.workers;
    }
}

// Without threads the jobs run in order on the calling thread, one finished before the next.
TEST(Workers, WithoutThreadsTheJobsRunInOrder) {
    if (br::kHasWorkerThreads) GTEST_SKIP() << "this build runs jobs on worker threads";
    std::vector<size_t> order;
    br::runJobs(5, 4, [&](size_t i) { order.push_back(i); });
    EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3, 4}));
}

}  // namespace
