#include "support/ViewSurvey.h"

#include <algorithm>
#include <cstdio>

namespace br::bench {

Stretch costliestStretch(const std::vector<ViewCost>& costs, size_t length) {
    Stretch best;
    if (costs.empty()) return best;
    const size_t n = std::min(std::max<size_t>(length, 1), costs.size());
    double cpu = 0, fragments = 0;
    for (size_t i = 0; i < n; ++i) {
        cpu += costs[i].cpuMs;
        fragments += costs[i].fragmentsPerPixel;
    }
    best = {0, cpu, fragments};
    // A sliding sum: add the view that comes in, drop the one that leaves.
    for (size_t first = 1; first + n <= costs.size(); ++first) {
        cpu += costs[first + n - 1].cpuMs - costs[first - 1].cpuMs;
        fragments += costs[first + n - 1].fragmentsPerPixel - costs[first - 1].fragmentsPerPixel;
        if (cpu > best.cpuMs) best = {first, cpu, fragments};
    }
    return best;
}

void rankByCost(std::vector<PlaceCost>& places) {
    std::stable_sort(places.begin(), places.end(),
                     [](const PlaceCost& a, const PlaceCost& b) { return a.mean.cpuMs > b.mean.cpuMs; });
}

std::string describe(const std::vector<PlaceCost>& ranking) {
    std::string out;
    int rank = 0;
    for (const PlaceCost& p : ranking) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "%2d. level %2d from %5.0f m: %6.2f ms of processor a frame, %4.2f fragments a pixel\n",
                      ++rank, p.level, static_cast<double>(p.at), p.mean.cpuMs, p.mean.fragmentsPerPixel);
        out += line;
    }
    return out;
}

}  // namespace br::bench
