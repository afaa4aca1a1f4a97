#pragma once

#include "platform/core/Math.h"

namespace br {

class CockpitView;
class Scene;
class SceneObject;
struct BusEntry;

/// Builds the driver's seat of a bus: the inside camera at the driver's eye, and under the bus a
/// cockpit shown only from the seat: the dashboard with its speedometer, the steering wheel, the
/// windscreen frame and the two side mirrors, each with a camera that paints what is beside and
/// behind the bus onto its glass.
class CockpitBuilder {
  public:
    /// Names of the mirror pictures (textures a mirror camera paints and its glass shows).
    static constexpr const char* kLeftMirror = "mirror-left";
    static constexpr const char* kRightMirror = "mirror-right";

    /// The driver's eye in the bus's own space, metres: over the driver's seat (left, near the
    /// front), seated height above the floor, which a coach raises.
    static Vector3 eyeOf(const BusEntry& model);

    /// Where the steering wheel's hub sits, in the bus's own space, and how far its top leans
    /// away from the driver, degrees (a bus's wheel lies nearly flat).
    static Vector3 steeringWheelAt(const BusEntry& model);
    static constexpr float kSteeringTilt = 30.0f;

    /// Places `insideCamera` at the eye and builds the cockpit; returns the bus's CockpitView.
    static CockpitView& build(Scene& scene, SceneObject& bus, SceneObject& insideCamera,
                              const BusEntry& model);
};

}  // namespace br
