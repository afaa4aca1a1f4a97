#pragma once

#include <vector>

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
    /// Where the axles are along the body, metres from its middle (+ forward), and the road
    /// wheels' diameter: the wheel arches are cut there.
    float frontAxle = 3.15f;
    float rearAxle = -2.75f;
    float wheelDiameter = 1.0f;
    /// The number the destination displays show (the route, 1..99); 0 leaves them blank.
    int routeNumber = 0;

    friend bool operator==(const VehicleLook&, const VehicleLook&) = default;
};

/// A door opening in the kerb side (+x) of a body: its front and back edges along z and the
/// heights of its sill and head, metres in the body's own space (standing on y = 0, facing +Z).
struct DoorOpening {
    float zFront = 0;
    float zBack = 0;
    float sill = 0;
    float head = 0;
};

/// Where the parts that open or light up sit on a body built to a look, in the body's own space.
/// The body's builder cuts its openings and housings there and the scene builder hangs the door
/// leaves and lamps there, so the two always meet. Lamp points are the centres of the right-hand
/// lamps' outer faces; the left ones mirror them in x.
struct VehicleLayout {
    /// Front door first, then the middle door when the look has one.
    std::vector<DoorOpening> doors;
    /// The middles of the passenger seat pairs on the floor, front row first, the left pair of
    /// a row before the right one (the middle door's standing space has none), two seats each.
    std::vector<Vector2> seatPairs;  // x, z
    /// The z of every row of seats, front first (an upper deck has its seats in the same rows).
    std::vector<float> seatRows;
    /// Width of a pair of seats across the bus.
    float seatPairWidth = 0.9f;
    /// Height of the floor inside.
    float floor = 0.45f;
    /// Foot and top of the windscreen.
    float screenFoot = 1.0f;
    float screenTop = 2.6f;
    Vector3 headLamp;
    Vector3 tailLamp;
    Vector3 frontIndicator;
    Vector3 rearIndicator;
    /// Lamp lens sizes (x wide, y tall), metres.
    Vector2 headLampSize{0.36f, 0.18f};
    Vector2 tailLampSize{0.22f, 0.36f};
    Vector2 indicatorSize{0.18f, 0.12f};

    /// The layout of a body built to `look`.
    static VehicleLayout of(const VehicleLook& look);
};

}  // namespace br
