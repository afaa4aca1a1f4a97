#include "platform/core/Workers.h"

#include <algorithm>

#if !defined(BUSRIDE_NO_THREADS) || !BUSRIDE_NO_THREADS
#include <atomic>
#include <future>
#include <thread>
#include <vector>
#endif

namespace br {

void runJobs(size_t count, size_t maxWorkers, const std::function<void(size_t)>& job) {
    if (count == 0) return;
#if defined(BUSRIDE_NO_THREADS) && BUSRIDE_NO_THREADS
    (void)maxWorkers;
    for (size_t i = 0; i < count; ++i)
        job(i);
#else
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t workers = std::min({count, std::max<size_t>(1, maxWorkers), cores});
    // A few workers take the next job until none is left: a thread per job would start dozens.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++)
            job(i);
    };
    std::vector<std::future<void> > helpers;
    for (size_t w = 1; w < workers; ++w)
        helpers.push_back(std::async(std::launch::async, work));
    work();
    for (std::future<void>& h : helpers)
        h.get();
#endif
}

}  // namespace br
