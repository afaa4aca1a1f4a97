#pragma once

#include "driving/CameraPullIn.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class Rigidbody;

/// The on-foot orbit camera: turned by the on-screen controls' virtual axes "Horizontal" and
/// "Vertical", it circles the driver at a fixed distance; the driver walks the way it looks.
class MouseOrbitImproved : public Component {
  public:
    /// What the camera orbits (the driver).
    Ref<SceneObject> target;
    /// Not used by the logic.
    Ref<SceneObject> player;
    /// Orbit radius, metres.
    float distance = 5;
    /// Turn rates.
    float xSpeed = 120;
    float ySpeed = 120;
    /// Pitch limits, degrees.
    float yMinLimit = -20;
    float yMaxLimit = 80;
    /// Not used by the logic.
    float distanceMin = 0.5f;
    float distanceMax = 15;
    bool notUsed = false;
    /// The camera's own body, if any (its rotation is frozen).
    Ref<Rigidbody> rigidbody;
    /// Orbit heading and pitch, degrees.
    float x = 0;
    float y = 0;

    static inline Ref<MouseOrbitImproved> instance;

    float GetX() const { return x; }
    float GetY() const { return y; }

    /// Keeps the camera out of the bus, walls and trees between it and the driver (off unless the
    /// scene turns it on).
    bool avoidObstacles = false;
    CameraPullIn pullIn;

    void onFirstFrame() override;
    void onAfterFrame() override;
};

}  // namespace br
