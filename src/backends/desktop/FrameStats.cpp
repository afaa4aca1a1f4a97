/*
 * Turns recorded samples into nearest-rank percentiles, on which the median frame rate and the
 * report are built.
 */
#include "backends/desktop/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace br {

double FrameStats::percentile(double p) const {
    if (m_samples.empty()) return 0;
    std::vector<double> s = m_samples;
    std::sort(s.begin(), s.end());
    // With 5 samples, p = 50 gives 2.5, rounded up to rank 3, index 2; p = 99 gives 4.95, rank 5,
    // the largest. p = 0 gives rank 0, raised to 1 below so the index cannot wrap.
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(s.size()));
    const size_t i = static_cast<size_t>(std::max(1.0, rank)) - 1;
    return s[std::min(i, s.size() - 1)];
}

double FrameStats::medianFps() const {
    const double ms = percentile(50);
    return ms > 0 ? 1000.0 / ms : 0;
}

std::string FrameStats::report(double firstFrameSeconds, long peakResidentKb) const {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "frames %zu | median %.2f ms (%.0f fps) | p90 %.2f ms | p99 %.2f ms | max %.2f ms | "
                  "first frame %.3f s after start | peak resident %.1f MB",
                  count(), percentile(50), medianFps(), percentile(90), percentile(99), percentile(100),
                  firstFrameSeconds, static_cast<double>(peakResidentKb) / 1024.0);
    return buf;
}

}  // namespace br
