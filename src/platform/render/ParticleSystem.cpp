/*
 * Runs the clock of a particle effect: play() starts it at zero, onFrame() advances it by game
 * time, and the end of the duration either wraps it or stops it.
 */
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace br {

void ParticleSystem::setDuration(float seconds) {
    m_duration = std::max(seconds, 0.0f);
}

void ParticleSystem::play() {
    if (!isActiveAndEnabled()) return;
    m_playing = true;
    // Playing again during a run restarts it.
    m_elapsed = 0;
}

void ParticleSystem::stop() {
    m_playing = false;
    m_elapsed = 0;
}

void ParticleSystem::onSwitchOn() {
    if (RenderSettings* settings = RenderSettings::of(engine())) settings->enlist(*this);
    if (m_playOnWake) play();
}

void ParticleSystem::onSwitchOff() {
    if (RenderSettings* settings = RenderSettings::of(engine())) settings->delist(*this);
    stop();
}

void ParticleSystem::onFrame() {
    if (!m_playing) return;
    m_elapsed += time().deltaTime;
    if (m_elapsed < m_duration) return;
    if (m_loop)
        m_elapsed = m_duration > 0 ? std::fmod(m_elapsed, m_duration) : 0;
    else
        stop();
}

}  // namespace br
