#pragma once

#include <cstdint>
#include <string>

#include "platform/vehicle/VehicleInput.h"

namespace br {

/// The game's extension of the bus input component: chooses the steering source from the
/// driving scheme (buttons, or the on-screen wheel), lets a keyboard or game controller steer on
/// the desktop, and handles the reset key.
///
/// How the demands feel like a bus's:
///   - Steering buttons (and keys) are on or off, so the wheels ease towards the demand: a held
///     button turns them to full lock in `steerSecondsSlow` at walking pace, gently slowing to
///     `steerSecondsFast` at 50 km/h, and a released one lets them run back to straight twice as
///     fast. A bend is one press held. The player's steering sensitivity ("Steering", 50 to 150
///     percent) scales both rates; at 100 they are as given. The on-screen wheel steers directly.
///   - The brake button is the service brake: it bites at once but builds to its full force over
///     `brakeRampSeconds`, and only once the bus is all but standing does the handbrake take
///     hold, so it stays put. Braking by the reverse button while rolling forwards builds up alike.
class BusInput : public VehicleInput {
  public:
    /// The device's steering axis, read off a phone.
    std::string steeringAxis = "Horizontal";
    /// Seconds from straight to full lock with a steering button held, at walking pace and at
    /// 50 km/h and over.
    float steerSecondsSlow = 0.7f;
    float steerSecondsFast = 2.0f;
    /// Seconds the brake takes to build from its first bite to its full force.
    float brakeRampSeconds = 0.6f;

    /// Share of the full brake force the brake gives the moment it is pressed.
    static constexpr float kBrakeBite = 0.35f;
    /// Below this speed the brake button also holds the handbrake, m/s.
    static constexpr float kHoldSpeed = 0.8f;

    /// Steering sensitivity limits, percent.
    static constexpr int32_t kSteeringMin = 50;
    static constexpr int32_t kSteeringMax = 150;
    /// The factor on the button steering rates for a stored sensitivity (clamped to the limits).
    static float steeringSensitivity(int32_t percent);

    /// The steering demand handed to the vehicle at the last step (eased, with the buttons).
    float steerDemand() const { return m_steer; }

  protected:
    void frameInput() override;
    void readInput() override;
    bool reverseKeyHeld() const override;
    VehicleDemands computeDemands() override;

  private:
    /// The device axis steered during the last step; when it lets go, steering returns to 0 once.
    bool m_axisSteering = false;
    float m_steer = 0;
    /// The player's steering sensitivity, read each frame (1 = the rates as given).
    float m_sensitivity = 1;
    /// Seconds the brake has been held.
    float m_braking = 0;
};

}  // namespace br
