#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/Vehicle.h"

namespace br {

class SceneObject;

/// The kit's standard input component on each bus: the game writes the demand members, and every
/// physics step this component turns them into the Vehicle's demands.
///
/// The hook, in the order it runs:
///   - every frame: `frameInput()` (default: nothing), then the interior steering-wheel model
///     turns with the first wheel's steer angle;
///   - every physics step, before the vehicle applies anything: `readInput()` (default: nothing;
///     an extension reads its steering source into `steerInput` here), then `computeDemands()`
///     (default: the standard conversion below), a pending reset, and the demands go to the
///     Vehicle, which applies them during that same step.
/// An extension derives from this class and overrides `frameInput`, `readInput` and/or
/// `computeDemands`; it need not (and should not) override the handlers themselves.
///
/// Standard conversion (v = vehicle speed along its forward axis, f = forwardInput,
/// r = reverseInput): with `continuousForwardAndReverse` false, throttle = −r and brake 0 while
/// `reverseKeyHeld()` (a Control key on a keyboard), else throttle = f and brake = r. With it
/// true: v > 0.1 → throttle f, brake r; else r > 0.1 → throttle −r (reverse); else f > 0.1 →
/// brake f while v < −0.1, otherwise throttle f; else nothing. Steering is `steerInput`,
/// handbrake is `handbrakeInput`.
class VehicleInput : public Component {
  public:
    /// Axis the interior steering-wheel model turns about.
    enum class RotateAround { XAxis, YAxis, ZAxis };

    /// −1 (full left) … +1 (full right).
    float steerInput = 0;
    /// Accelerate demand, 0 … 1.
    float forwardInput = 0;
    /// Reverse demand, 0 … 1.
    float reverseInput = 0;
    /// Brake demand (the bus's brake button), 0 … 1.
    float handbrakeInput = 0;
    /// The HUD steering wheel that may feed `steerInput` (read by the game's extension).
    Ref<SceneObject> steerWheel;
    /// How forward and reverse become throttle and brake (see the class comment).
    bool continuousForwardAndReverse = false;
    /// Key code that asks the vehicle to reset itself (keyboards only); see pressKey.
    int resetVehicleKey = 'R';

    /// The interior steering-wheel model (a child of the bus) turned with the road wheels.
    Ref<SceneObject> steeringWheelModel;
    /// Rest local rotation of the model; taken from the model the first time while all zero.
    Quaternion orgSteeringWheelRot{0, 0, 0, 0};
    /// Model degrees per road-wheel degree.
    float steeringWheelAngleMultiplier = 3;
    /// Extra factor on the model's turn (scene value).
    float speedmove = 1;
    RotateAround steeringWheelRotateAround = RotateAround::ZAxis;

    /// The vehicle driven (on the same object, found when switched on), or nullptr.
    Vehicle* vehicle() const { return m_vehicle.get(); }
    /// A key went down (desktop backends call this); the reset key asks for a reset.
    void pressKey(int keyCode);
    /// Asks the vehicle to reset itself at the next physics step.
    void requestReset() { m_resetRequested = true; }
    bool resetRequested() const { return m_resetRequested; }

    /// The demands the last physics step handed to the vehicle.
    const VehicleDemands& lastDemands() const { return m_last; }

    void onSwitchOn() override;
    void onFrame() override;
    void onPhysicsStep() override;

  protected:
    /// Per frame, before the steering-wheel model turns.
    virtual void frameInput() {}
    /// Per physics step, before computeDemands.
    virtual void readInput() {}
    /// Per physics step: the demands for the vehicle from the members above.
    virtual VehicleDemands computeDemands();
    /// True while the keyboard's reverse modifier (a Control key) is held; never on a phone.
    virtual bool reverseKeyHeld() const { return false; }

  private:
    void turnSteeringWheelModel();

    Ref<Vehicle> m_vehicle;
    bool m_resetRequested = false;
    VehicleDemands m_last;
};

}  // namespace br
