#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace br::bench {

/// What drawing one view cost: processor milliseconds of the frame (every thread), the same in
/// bare full-screen lit passes measured beside it (which holds however busy the machine was at
/// the time), and the fragments that passed the depth test per pixel of the picture (how often
/// each pixel was painted: the sky once, each wall, prop and figure in front again).
struct ViewCost {
    double cpuMs = 0;
    double passes = 0;
    double fragmentsPerPixel = 0;
};

/// The most costly run of `length` views in a row out of `costs` (views every few metres down a
/// road, in order), by fragments per pixel: the index of its first view and its sums. A whole path counts,
/// not one costly frame of it. With fewer views than `length`, all of them.
struct Stretch {
    size_t first = 0;
    ViewCost total;
};
Stretch costliestStretch(const std::vector<ViewCost>& costs, size_t length);

/// One level's costliest stretch, for the survey's ranking.
struct PlaceCost {
    int level = 0;
    /// Metres along the level's road where the stretch starts.
    float at = 0;
    /// Mean per view over the stretch.
    ViewCost mean;
};

/// Costliest first by fragments per pixel; equal costs keep the order of their levels.
void rankByCost(std::vector<PlaceCost>& places);

/// The ranking as text, a line per place.
std::string describe(const std::vector<PlaceCost>& ranking);

}  // namespace br::bench
