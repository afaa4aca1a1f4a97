#pragma once

#include "art/Model.h"

namespace br {

/// The street furniture of a level: kerbs and verges, painted markings, crossings, parked cars and
/// the signs along the road. Each model is one part, stands on y = 0 and faces +Z; the road runs
/// along +Z. Flat models (markings, crossings, verges) have no height, so a renderer's size
/// stretches them across (x) and along (z) and leaves their height over the road alone.
class StreetModels {
  public:
    /// A town street's edge, 1 m long: from the road's edge (x = 0) outwards to x = 1, a parking
    /// lane of asphalt (the first 0.46), the kerb stone (to 0.5) and the raised pavement; the kerb's
    /// top is at y = 1. Stretched to its real size: about 5.25 m across, 0.15 m high.
    static Model kerb();
    /// A flat shoulder beside a country road, 1 m across (x = 0 at the road's edge), 1 m along;
    /// painted by its material (a shade of the level's ground).
    static Model verge();
    /// A painted line, 1 m by 1 m and flat, just over the road's surface; painted by its material.
    static Model marking();
    /// A zebra crossing across a road along +Z: stripes along the road, laid across its width,
    /// 1 m across and 1 m along before stretching.
    static Model crossing();
    /// A parked car, about 4 m long: 0 hatchback, 1 saloon, 2 van, 3 estate (others repeat).
    /// The body is painted by the material; the wheels, glass and lights are its own.
    static Model car(int variant);
    /// A warning sign on a post, its face towards +Z: 1 bend to the left, 2 bend to the right,
    /// 3 bus stop ahead; any other a plain warning triangle.
    static Model roadSign(int variant);
    /// The post at each end of a zebra crossing: a pole banded black and white under an amber
    /// globe, about 3 m tall; 0.44 m across at the globe.
    static Model crossingPost();
    /// The sign post of a stop: a blue board with a bus on it and the stop's number below, shown
    /// on both faces; 0 shows the chequered board of the final stop.
    static Model stopSign(int number);
};

}  // namespace br
