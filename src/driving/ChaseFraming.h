#pragma once

#include "platform/core/Component.h"

namespace br {

/// How a follow-camera anchor frames its own vehicle: the camera keeps 5 m behind its rear bumper
/// and stands high enough that the road ahead shows over the roof, whatever the vehicle.
/// Added to the follow and showcase anchors from the vehicle's size; the follow camera adds these
/// to its own distance and height while it trails that anchor.
class ChaseFraming : public Component {
  public:
    /// Metres added to the follow distance.
    float extraDistance = 0;
    /// Metres added to the follow height.
    float extraHeight = 0;
    /// Metres ahead of the anchor the camera looks, along the way the vehicle is heading and
    /// turning, so a bend shows where it goes rather than where the vehicle has been (0: the camera
    /// looks at the anchor itself).
    float lookAhead = 0;

    /// Sets the framing for a vehicle of this length and roof height (above its origin), metres,
    /// trailed from an anchor 1.2 m above its origin at the follow view's 9.2 m and 2.36 m.
    void fitVehicle(float lengthM, float roofM);

    /// Metres ahead of the front bumper from where the road shows over the roof, for any vehicle.
    static constexpr float kRoadShownFrom = 30.0f;
    /// The chase view's look ahead, metres.
    static constexpr float kChaseLookAhead = 6.0f;
};

}  // namespace br
