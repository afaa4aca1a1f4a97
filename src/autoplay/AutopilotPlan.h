#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace br {

/// A zone the bus parks in, as the player sees it marked on the road.
struct AutopilotStop {
    /// Name of the stop's object in the scene, and of its child that is the zone itself (empty:
    /// the object is the zone). The zone counts as shown while both are.
    std::string zoneName;
    std::string zonePart;
    Vector3 position{0, 0, 0};  ///< centre of the zone on the road, metres
    float yawDegrees = 0;       ///< the heading the bus must face there
    /// Metres: x across the bus, z along it (in the frame of that heading).
    Vector3 size{6, 3, 18};
    /// Game seconds the zone's bar takes to fill (for a fuel station, to fill up).
    float dwellSeconds = 3;
    /// Passengers who get a seat here.
    int passengers = 0;
    /// A fuel station: stopped at only if it is shown when the bus comes by.
    bool fuelStation = false;
    /// The final stop, where the level ends.
    bool finalStop = false;
};

/// An upright box on the ground (a stretch of water).
struct AutopilotArea {
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};  ///< metres, along the box's own axes
    float yawDegrees = 0;
};

/// The animal truck's job: load the herd at the pick-up pen, then drive it into the drop-off pen.
struct AutopilotTruckRun {
    /// Names of the pens' objects in the level; each goes once the truck has driven into it.
    std::string pickUpName;
    std::string dropOffName;
    AutopilotArea pickUp;
    AutopilotArea dropOff;
};

/// What a player knows of one level before driving it: the road, the marked stops in order (a bus
/// level) or the two pens (a truck level), and where the water is.
struct AutopilotPlan {
    int level = 0;
    /// The road's centre line in driving order, and its width kerb to kerb (metres).
    std::vector<Vector3> road;
    float roadWidth = 9;
    /// Every stop in driving order, the final stop last.
    std::vector<AutopilotStop> stops;
    std::vector<AutopilotArea> water;
    /// Set on the truck levels, which have no stops.
    std::optional<AutopilotTruckRun> truck;
};

}  // namespace br
