#pragma once

#include <cstddef>
#include <functional>

namespace br {

/// Whether this build runs jobs on worker threads. The wasm32 build has no threads
/// (BUSRIDE_NO_THREADS, set by its tool chain) and runs them in order on the calling thread.
#if defined(BUSRIDE_NO_THREADS) && BUSRIDE_NO_THREADS
inline constexpr bool kHasWorkerThreads = false;
#else
inline constexpr bool kHasWorkerThreads = true;
#endif

/// Runs `job(i)` once for every i in [0, count) and returns when all have run: side by side on
/// up to `maxWorkers` threads (the calling one among them, never more than the machine's cores or
/// the jobs) where the build has threads, else one after another, in order, on this thread. Jobs
/// must only touch what is theirs (their own slot of a result, say).
void runJobs(size_t count, size_t maxWorkers, const std::function<void(size_t)>& job);

}  // namespace br
