#pragma once

#include "platform/core/Component.h"

namespace br {

/// How a follow-camera anchor frames its own vehicle: the camera keeps `kGap` behind its rear
/// bumper and stands high enough that the road ahead shows over the roof, whatever the vehicle.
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
    /// trailed from an anchor `kAnchorHeight` above its middle at the chase view's distance and
    /// height (CameraController::kFollowDistance, kFollowHeight).
    void fitVehicle(float lengthM, float roofM);

    /// Metres behind the rear bumper the chase camera keeps, for any vehicle: far enough that the
    /// vehicle takes about a fifth of the picture's height.
    static constexpr float kGap = 18.0f;
    /// Metres ahead of the front bumper from where the road shows over the roof, for any vehicle.
    static constexpr float kRoadShownFrom = 15.0f;
    /// Height of the follow anchor above the vehicle's origin, metres.
    static constexpr float kAnchorHeight = 1.2f;
    /// The chase view's look ahead, metres.
    static constexpr float kChaseLookAhead = 6.0f;
};

}  // namespace br
