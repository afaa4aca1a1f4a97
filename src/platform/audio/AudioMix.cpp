/*
 * Holds two clamped volumes and publishes itself through the engine's service slot.
 */
#include "platform/audio/AudioMix.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace br {

namespace {

float clamped(float volume) {
    // NaN passes through std::clamp unchanged, so it is turned into silence first.
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

AudioMix::AudioMix(Engine& engine) : m_engine(engine) {
    engine.setService<AudioMix>(this);
}

AudioMix::~AudioMix() {
    // Another mix may have taken the slot since, and its registration must survive.
    if (m_engine.service<AudioMix>() == this) m_engine.setService<AudioMix>(nullptr);
}

AudioMix* AudioMix::of(const Engine& engine) {
    return engine.service<AudioMix>();
}

void AudioMix::setEffectsVolume(float volume) {
    m_effects = clamped(volume);
}

void AudioMix::setMusicVolume(float volume) {
    m_music = clamped(volume);
}

}  // namespace br
