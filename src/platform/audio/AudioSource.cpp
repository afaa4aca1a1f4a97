/*
 * Keeps the playback clock of a main clip and of overlapping one-shots. play and playOneShot stamp
 * the starting frame, onFrame advances positions by real time and retires finished sounds, and a
 * single pause flag holds both kinds.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace br {

void AudioSource::setClip(AudioClipPtr clip) {
    // Setting the same clip object again leaves its playback undisturbed. One-shots carry on
    // through a change of clip.
    if (clip == m_clip) return;
    m_playing = false;
    m_paused = false;
    m_position = 0;
    m_clip = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
}

// Clearing the pause flag also releases one-shots that were being held.
void AudioSource::play() {
    if (!m_clip || !isActiveAndEnabled()) return;
    m_playing = true;
    m_paused = false;
    m_position = 0;
    m_startFrame = time().frameCount;
}

void AudioSource::stop() {
    m_playing = false;
    m_paused = false;
    m_position = 0;
    m_oneShots.clear();
}

void AudioSource::pause() {
    if (m_playing || !m_oneShots.empty()) m_paused = true;
}

void AudioSource::unpause() {
    m_paused = false;
}

// Does not lift a pause: a one-shot added to a paused source waits for unpause or play.
void AudioSource::playOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    m_oneShots.push_back(
        {std::move(clip), time().realTime, 0, std::max(volumeScale, 0.0f), time().frameCount});
}

void AudioSource::setPlaybackPosition(float seconds) {
    const float length = m_clip ? m_clip->length() : 0;
    m_position = std::clamp(seconds, 0.0f, length);
}

bool AudioSource::audible() const {
    if (m_mute || m_volume <= 0 || m_paused) return false;
    return m_playing || !m_oneShots.empty();
}

void AudioSource::onSwitchOn() {
    if (m_playOnWake) play();
}

void AudioSource::onSwitchOff() {
    stop();
}

void AudioSource::onFrame() {
    if (m_paused || engine().appInBackground()) return;
    const float dt = time().realDeltaTime;
    const int64_t frame = time().frameCount;
    // Sound started during this frame has not played any of this frame's step yet.
    if (m_playing && m_startFrame != frame) {
        m_position += dt;
        // m_playing implies a clip, since play refuses without one and setClip clears the flag.
        const float length = m_clip->length();
        if (m_position >= length) {
            if (m_loop && length > 0) {
                // Carries the overshoot into the next round: 2.2 s into a 2 s clip becomes 0.2 s.
                // A clip of length 0 takes the other branch, as fmod by zero gives NaN.
                m_position = std::fmod(m_position, length);
            } else {
                m_playing = false;
                m_position = 0;
            }
        }
    }
    for (OneShot& shot : m_oneShots)
        if (shot.startFrame != frame) shot.position += dt;
    std::erase_if(m_oneShots, [](const OneShot& s) { return s.position >= s.clip->length(); });
}

}  // namespace br
