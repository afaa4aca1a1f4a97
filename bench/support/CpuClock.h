#pragma once

#include <ctime>

namespace br::bench {

/// Processor time the whole process has used, seconds: every thread counts, so a software GPU
/// that spreads a frame over the machine's cores is charged all of it, and what else the machine
/// runs meanwhile does not count.
inline double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// How many of the bare full-screen lit passes a frame costs as much as: `frameMs` over `bareMs`
/// (both processor milliseconds per frame); 0 when the bare pass was not measured.
inline double fullScreenPasses(double frameMs, double bareMs) {
    return bareMs > 0 ? frameMs / bareMs : 0;
}

}  // namespace br::bench
