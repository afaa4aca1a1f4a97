#pragma once

#include "platform/core/Math.h"

namespace br {

/// How a vehicle body the backend builds in code ("bus") is shaped and painted. Whoever builds
/// the vehicle from its data sets it on the body's MeshRenderer; the backend draws exactly that.
struct VehicleLook {
    /// Body size in metres: width (x), height (y), length (z).
    Vector3 size{2.55f, 3.1f, 12.0f};
    Color body{0.9f, 0.9f, 0.9f, 1};
    /// The livery: a band along the lower sides and across the back.
    Color stripe{0.2f, 0.2f, 0.25f, 1};
    Color windows{0.13f, 0.19f, 0.25f, 1};
    /// A coach: raised floor, luggage bays, tall windscreen.
    bool coach = false;
    /// Two rows of windows.
    bool doubleDeck = false;
    /// A sloped bonnet in front of the windscreen.
    bool vanFront = false;
    /// A second door in the middle of the kerb side.
    bool middleDoor = true;
    /// Rows of passenger seats inside (two seats a row).
    int seatRows = 6;

    friend bool operator==(const VehicleLook&, const VehicleLook&) = default;
};

}  // namespace br
