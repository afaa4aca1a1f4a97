#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/render/Sky.h"

namespace br {

/// A particle effect; plain state the backend turns into particles. It runs in game time, so a
/// paused game freezes it. Switching its object off stops it.
class ParticleSystem : public Component {
  public:
    /// What is emitted ("confetti", "sparkle", "rain", "snow", "dust"); the backend's look by name.
    const std::string& emissionKind() const { return m_kind; }
    void setEmissionKind(std::string kind) { m_kind = std::move(kind); }
    /// The weather these particles are (Clear for effects that are not weather: sparkles,
    /// confetti); while one plays the air thickens into its fog.
    SkyWeather weather() const { return m_weather; }
    void setWeather(SkyWeather weather) { m_weather = weather; }
    /// Length of one run in game seconds (kept >= 0).
    float duration() const { return m_duration; }
    void setDuration(float seconds);
    /// A looping effect runs until stopped; otherwise it stops by itself after `duration`.
    bool loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    /// Starts by itself each time it switches on.
    bool playOnWake() const { return m_playOnWake; }
    void setPlayOnWake(bool play) { m_playOnWake = play; }

    /// Starts a run from the beginning (ignored while switched off).
    void play();
    void stop();
    bool isPlaying() const { return m_playing; }
    /// Game seconds into the current run (wraps for a looping effect).
    float elapsed() const { return m_elapsed; }

    void onSwitchOn() override;
    void onSwitchOff() override;
    void onFrame() override;

  private:
    std::string m_kind = "sparkle";
    SkyWeather m_weather = SkyWeather::Clear;
    float m_duration = 1;
    bool m_loop = false;
    bool m_playOnWake = false;
    bool m_playing = false;
    float m_elapsed = 0;
};

}  // namespace br
