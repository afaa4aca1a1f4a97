#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class Animator;
class OnScreenJoystick;
class Rigidbody;

/// The driver on foot: walks with the on-screen joystick the way the orbit camera looks, and
/// gets into the bus at its entry trigger ("DriveIn"), handing over to driving.
class LeftJoystickPlayerController : public Component {
  public:
    /// One parking-point marker per level, by level number minus 1.
    std::vector<Ref<SceneObject>> parkingPoints;
    Ref<OnScreenJoystick> leftJoystick;
    /// The visible model under the driver that turns to the walking direction.
    Ref<SceneObject> rotationTarget;
    /// Walking speed at full deflection, metres per second.
    float moveSpeed = 6;
    /// Turning rate factor of the model.
    int rotationSpeed = 8;
    /// Parameters "isRunning" (bool) and "Speed" (float).
    Ref<Animator> animator;
    /// Movement of the current physics step, metres per second in world space.
    Vector3 leftJoystickInput{0, 0, 0};
    Ref<Rigidbody> rigidBody;
    /// Smoothed heading that follows the orbit camera, degrees.
    float tempRotation = 0;

    /// Tag of the bus's entry trigger.
    static constexpr const char* kDriveInTag = "DriveIn";

    /// Gets in at `trigger` (the bus's entry): hands over to driving and releases the bus.
    void getIn(SceneObject& trigger);

    void onFirstFrame() override;
    void onPhysicsStep() override;
    void onTriggerEntered(Collider& other) override;

  private:
    /// The stick's deflection, or on a desktop the device's own axes while the stick is idle.
    Vector2 stick() const;
};

}  // namespace br
