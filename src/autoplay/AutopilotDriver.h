#pragma once

#include <limits>

#include "autoplay/AutopilotRoute.h"
#include "platform/core/Math.h"

namespace br {

/// What a driver sees of his own bus: where it is, where it points, the speedometer and the
/// steering wheel in the cab.
struct BusView {
    Vector3 position{0, 0, 0};  ///< centre of the bus, metres
    float yawDegrees = 0;       ///< heading, degrees (positive turns +Z towards +X)
    float speed = 0;            ///< metres per second along the heading, negative backwards
    float steerDegrees = 0;     ///< front wheels' angle, degrees, positive to the right
};

/// The driving buttons of the HUD, as held down (true) or let go.
struct DrivingButtons {
    bool race = false;
    bool brake = false;
    bool left = false;
    bool right = false;
    friend bool operator==(const DrivingButtons&, const DrivingButtons&) = default;
};

/// How the autopilot drives: its caution, not the bus's abilities (it learns those by driving).
struct DriverSettings {
    /// Distance between the axles, metres (the bus's own; about 6 for a city bus).
    float wheelbase = 5.9f;
    /// Largest steer angle of the front wheels, degrees.
    float maxSteerDegrees = 35;
    /// Speed on open road, metres per second (11 is about 40 km/h).
    float cruiseSpeed = 11;
    /// Sideways acceleration allowed in a bend, m/s²; with the bend's radius it sets the bend's speed.
    float cornerGrip = 1.8f;
    /// Radius the bus drives through a corner of the route, metres per radian of turn
    /// (a corner of 45 degrees is taken on a radius of about 18 m).
    float cornerRadiusPerRadian = 14;
    /// Deceleration planned for bends and stops, m/s²; the brake can do far more.
    float plannedDeceleration = 1.5f;
    /// Slowest speed on the last metres before a stop, metres per second.
    float creepSpeed = 1.5f;
    /// The bus counts as arrived within this distance before its stopping point, metres.
    float stopTolerance = 0.6f;
    /// Distance ahead on the route the driver aims at: this much at standstill, metres...
    float lookahead = 3;
    /// ...plus this many seconds of driving.
    float lookaheadSeconds = 0.45f;
    /// Steering is held while the wheels are within this of the wanted angle, degrees.
    float steerDeadband = 1.5f;
    /// The race button is let go this close below the wanted speed, metres per second...
    float raceMargin = 0.3f;
    /// ...and the brake pressed this far above it.
    float brakeMargin = 0.8f;
    /// Bends further ahead than this do not slow the bus yet, metres.
    float bendHorizon = 120;
};

/// A driver who follows a route with the four driving buttons: pure pursuit for steering (aim at a
/// point ahead on the route and turn the wheels onto the arc that reaches it) and a speed plan that
/// slows for the bends ahead and comes to a stop at a given point. It keeps only its progress along
/// the route between calls; everything else comes from what it sees of the bus.
class AutopilotDriver {
  public:
    static constexpr float kNoStop = std::numeric_limits<float>::infinity();

    explicit AutopilotDriver(DriverSettings settings = {}) : m_settings(settings) {}
    const DriverSettings& settings() const { return m_settings; }

    /// Starts following `route` from where the bus is (its nearest place on the whole route).
    void start(const AutopilotRoute& route, const BusView& bus);
    /// Buttons for this frame: follow `route` and stop with the bus's centre `stopAt` metres along
    /// it (kNoStop drives on to the end of the route).
    DrivingButtons drive(const AutopilotRoute& route, const BusView& bus, float stopAt);
    /// Buttons for this frame: head straight for `target`, off the route, at `speed` m/s.
    DrivingButtons driveTowards(const Vector3& target, const BusView& bus, float speed);

    /// Aim this many metres to the right of the route (negative: left); 0 holds its middle.
    void setAimOffset(float metres) { m_aimOffset = metres; }

    /// Metres along the route of the bus's centre, as of the last call.
    float progress() const { return m_s; }
    /// Sideways distance from the route of the bus's centre, metres, positive to the right.
    float lateral() const { return m_lateral; }
    /// The speed and steer angle aimed at in the last call.
    float wantedSpeed() const { return m_wantedSpeed; }
    float wantedSteer() const { return m_wantedSteer; }
    /// The bus has come to rest at the stopping point of the last call.
    bool arrived() const { return m_arrived; }

    // --- The pieces, pure, for checking on their own --------------------------------------------
    /// Pure pursuit: the steer angle (degrees, positive right, within ±maxSteer) that puts the rear
    /// axle on an arc through `aim`.
    static float steerTowards(const BusView& bus, const Vector3& aim, float wheelbase, float maxSteer);
    /// The speed the plan allows at `s` metres along `route`, stopping at `stopAt`.
    static float plannedSpeed(const AutopilotRoute& route, float s, float stopAt,
                              const DriverSettings& settings);
    /// Buttons that move the bus's speed and steer angle towards the wanted ones.
    static DrivingButtons buttonsFor(const BusView& bus, float wantedSpeed, float wantedSteer,
                                     const DriverSettings& settings);

  private:
    float lookahead(float speed) const;

    DriverSettings m_settings;
    float m_s = 0;
    float m_lateral = 0;
    float m_wantedSpeed = 0;
    float m_wantedSteer = 0;
    float m_aimOffset = 0;
    bool m_arrived = false;
};

}  // namespace br
