/*
 * Finds the stretch of a path that paints the most fragments per pixel, orders places by that same
 * measure and prints them as text. describe() numbers the places in the order it is given, so
 * rankByCost() has to run first.
 */
#include "support/ViewSurvey.h"

#include <algorithm>
#include <cstdio>

namespace br::bench {

namespace {

ViewCost plus(ViewCost a, const ViewCost& b, double sign) {
    a.cpuMs += sign * b.cpuMs;
    a.passes += sign * b.passes;
    a.fragmentsPerPixel += sign * b.fragmentsPerPixel;
    return a;
}

}  // namespace

Stretch costliestStretch(const std::vector<ViewCost>& costs, size_t length) {
    Stretch best;
    if (costs.empty()) return best;
    // Clamped to 1..costs.size(): a length of 0 is taken as 1, and the first sum cannot read past
    // the end.
    const size_t n = std::min(std::max<size_t>(length, 1), costs.size());
    ViewCost sum;
    for (size_t i = 0; i < n; ++i)
        sum = plus(sum, costs[i], 1);
    best = {0, sum};
    // A sliding sum: add the view that comes in, drop the one that leaves.
    for (size_t first = 1; first + n <= costs.size(); ++first) {
        sum = plus(plus(sum, costs[first + n - 1], 1), costs[first - 1], -1);
        // Strictly greater, so of equal stretches the first stays. For fragments 1, 10, 1, 1, 5,
        // 5, 5, 1 and three views the sums run 12, 12, 7, 11, 15, 11, and index 4 wins.
        if (sum.fragmentsPerPixel > best.total.fragmentsPerPixel) best = {first, sum};
    }
    return best;
}

void rankByCost(std::vector<PlaceCost>& places) {
    std::stable_sort(places.begin(), places.end(), [](const PlaceCost& a, const PlaceCost& b) {
        return a.mean.fragmentsPerPixel > b.mean.fragmentsPerPixel;
    });
}

std::string describe(const std::vector<PlaceCost>& ranking) {
    std::string out;
    int rank = 0;
    for (const PlaceCost& p : ranking) {
        char line[200];
        std::snprintf(
            line, sizeof line,
            "%2d. level %2d from %5.0f m: %4.2f fragments a pixel | %4.2f full-screen lit passes a frame "
            "(%6.2f ms of processor)\n",
            ++rank, p.level, static_cast<double>(p.at), p.mean.fragmentsPerPixel, p.mean.passes,
            p.mean.cpuMs);
        out += line;
    }
    return out;
}

}  // namespace br::bench
