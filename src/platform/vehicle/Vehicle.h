#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/VehicleTuning.h"

namespace br {

class Rigidbody;
class PhysicsWorld;

/// What drives a vehicle in one physics step; each value is clamped to its range.
struct VehicleDemands {
    /// −1 full left … +1 full right.
    float steer = 0;
    /// −1 full reverse … +1 full forward.
    float throttle = 0;
    /// 0 … 1.
    float brake = 0;
    /// 0 … 1.
    float handbrake = 0;
};

/// Where a wheel is, for drawing it.
struct WheelState {
    /// World pose of the wheel's centre; the rotation includes steering and spin.
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    /// The wheel touches the ground.
    bool grounded = false;
    /// Steer angle in degrees, positive to the right.
    float steerAngle = 0;
};

/// A wheeled vehicle: the Rigidbody on the same object is the chassis, and the wheels are
/// suspension rays that push it, steer it, drive it and brake it. Something (a VehicleInput,
/// TruckMobileControls, a test) sets the demands before each physics step; the vehicle applies
/// them during the step. A kinematic chassis ignores the demands (the vehicle is held).
/// The wheel rays never see trigger volumes.
class Vehicle : public Component {
  public:
    Vehicle();
    ~Vehicle() override;

    /// The tuning; setting it re-applies the mass and centre of mass and rebuilds the wheels.
    const VehicleTuning& tuning() const { return m_tuning; }
    void setTuning(const VehicleTuning& tuning);

    /// Demands for the coming physics steps (kept until changed).
    void setDemands(const VehicleDemands& demands);
    const VehicleDemands& demands() const { return m_demands; }

    /// Speed along the vehicle's forward axis, metres per second (negative backwards).
    float speed() const;
    /// speed() in km/h.
    float speedKmh() const { return speed() * 3.6f; }
    /// Steer angle of the first wheel, degrees (positive right).
    float steerAngle() const;

    /// Puts the vehicle back upright where it is (heading kept, lifted a little) and stopped.
    void resetVehicle();

    size_t wheelCount() const { return m_wheels.size(); }
    /// Wheel poses as of the last physics step (or the tuning's rest pose before the first).
    const WheelState& wheel(size_t index) const { return m_wheels.at(index); }

    /// The chassis body (on the same object), or nullptr if there is none.
    Rigidbody* chassis() const;

    void onWake() override;
    void onSwitchOn() override;
    void onSwitchOff() override;
    void onPhysicsStep() override;

    /// Simulation state; defined in the source.
    struct Native;

  private:
    void applyTuningToBody();
    void restWheels();

    VehicleTuning m_tuning;
    VehicleDemands m_demands;
    std::vector<WheelState> m_wheels;
    std::unique_ptr<Native> m_native;
};

}  // namespace br
