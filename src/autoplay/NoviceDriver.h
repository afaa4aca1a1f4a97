#pragma once

#include <cstdint>
#include <deque>
#include <utility>

#include "autoplay/AutopilotDriver.h"

namespace br {

/// What keeps a novice from driving like the autopilot: a person with two thumbs on the buttons.
struct NoviceSettings {
    /// Seconds from what happens on the screen to the thumb's answer; each look takes its own
    /// reaction time between these.
    float reactionMin = 0.25f;
    float reactionMax = 0.4f;
    /// A press lasts at least this long, and a let-go button stays up at least this long, seconds.
    float shortestPress = 0.15f;
    float shortestLetGo = 0.1f;
    /// New presses, all buttons together, in any one second.
    int pressesPerSecond = 4;
    /// Metres of road the chase camera shows ahead; bends beyond it are not slowed for yet.
    float sightDistance = 60;
    /// The line held sways this far either side of the lane's middle, metres, over this many
    /// seconds.
    float laneError = 0.5f;
    float laneSwaySeconds = 9;
    /// Deceleration planned for bends and stops, m/s²: braking later and harder than the autopilot.
    float plannedDeceleration = 2.2f;
    /// Degrees the wheels may be off the wanted angle before a thumb moves.
    float steerDeadband = 3;
    /// Seeds the reaction times and the sway.
    uint32_t seed = 1;
};

/// A novice at the wheel: he decides as the autopilot's driver does, but from what he saw a
/// reaction time ago, sees the road only as far as the camera does, aims for the lane with some
/// error, brakes late, and works the same buttons a player does, no faster than a thumb.
class NoviceDriver {
  public:
    NoviceDriver() = default;
    NoviceDriver(const DriverSettings& expert, const NoviceSettings& settings);

    const NoviceSettings& settings() const { return m_settings; }
    /// The autopilot's driving settings made a novice's (sight, braking, dead band).
    static DriverSettings driving(const DriverSettings& expert, const NoviceSettings& settings);

    /// Forgets everything seen and every button held.
    void reset();
    /// Every thumb comes off its button at `now` (the buttons were let go from outside).
    void letGo(double now);
    /// The bus as the novice has taken it in at `now` (seconds): as it was a reaction time ago.
    BusView perceive(const BusView& bus, double now);
    /// Metres to the right of the lane's middle the novice aims at, at `now`.
    float aimOffset(double now) const;
    /// The buttons a thumb can press at `now`, wanting `wanted`: a press is held its shortest
    /// time, a let-go button waits before it goes down again, never more than a few presses a
    /// second, and never both of left and right, or race and brake, at once.
    DrivingButtons thumbs(const DrivingButtons& wanted, double now);

  private:
    struct Thumb {
        bool down = false;
        double since = -1e9;
    };
    float reactionAt(double now) const;
    /// One button: true when it may change to `want` now.
    bool mayChange(const Thumb& thumb, bool want, double now) const;
    void set(Thumb& thumb, bool want, double now);

    NoviceSettings m_settings;
    std::deque<std::pair<double, BusView>> m_seen;
    Thumb m_race, m_brake, m_left, m_right;
    std::deque<double> m_presses;
    float m_phase = 0;
};

}  // namespace br
