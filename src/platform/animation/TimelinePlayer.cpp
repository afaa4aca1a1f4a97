/*
 * Advances a clock by game time and poses or switches objects to match it. play, setCurrentTime
 * and onFrame each set m_time and then call apply, which derives the whole scene from that time
 * alone, so jumping backwards works like playing forwards.
 */
#include "platform/animation/TimelinePlayer.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace br {

void TimelinePlayer::setDuration(float seconds) {
    m_duration = std::max(seconds, 0.0f);
}

void TimelinePlayer::addPoseTrack(PoseTrack track) {
    // sample relies on this order for its binary search. The stable sort keeps keys with equal
    // times in the order given, so such a pair makes a jump from the first to the second.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const PoseKey& a, const PoseKey& b) { return a.time < b.time; });
    m_tracks.push_back(std::move(track));
}

void TimelinePlayer::play() {
    if (!isActiveAndEnabled()) return;
    m_playing = true;
    m_done = false;
    m_time = 0;
    apply();
}

// Leaves the playing and done flags alone, so it can also scrub a stopped timeline.
void TimelinePlayer::setCurrentTime(float seconds) {
    m_time = std::clamp(seconds, 0.0f, m_duration);
    apply();
}

void TimelinePlayer::onSwitchOn() {
    if (m_playOnSwitchOn) play();
}

void TimelinePlayer::onSwitchOff() {
    m_playing = false;
}

void TimelinePlayer::onFrame() {
    if (!m_playing) return;
    m_time = std::min(m_time + time().deltaTime, m_duration);
    apply();
    if (m_time >= m_duration) {
        m_playing = false;
        m_done = true;
    }
}

PoseKey TimelinePlayer::sample(const PoseTrack& track, float seconds) {
    const auto& keys = track.keys;
    if (keys.empty()) return {};
    if (seconds <= keys.front().time) return keys.front();
    if (seconds >= keys.back().time) return keys.back();
    // Finds the first key strictly later than the moment. The two returns above guarantee a key on
    // both sides, and the strict comparison keeps the time difference below from being zero.
    auto next = std::upper_bound(keys.begin(), keys.end(), seconds,
                                 [](float t, const PoseKey& k) { return t < k.time; });
    const PoseKey& a = *(next - 1);
    const PoseKey& b = *next;
    float u = (seconds - a.time) / (b.time - a.time);
    switch (a.interpolation) {
        case KeyInterpolation::Linear:
            break;
        case KeyInterpolation::Smooth:
            // Eases in and out: a quarter of the way, 0.25, becomes 0.15625, while 0.5 stays 0.5.
            u = u * u * (3 - 2 * u);
            break;
        case KeyInterpolation::Step:
            u = 0;
            break;
    }
    PoseKey out = a;
    out.time = seconds;
    out.position = lerp(a.position, b.position, u);
    out.eulerAngles =
        Quat::eulerAngles(Quat::slerp(Quat::euler(a.eulerAngles), Quat::euler(b.eulerAngles), u));
    return out;
}

void TimelinePlayer::apply() {
    for (const PoseTrack& track : m_tracks) {
        SceneObject* target = track.target.get();
        if (!target || track.keys.empty()) continue;
        const PoseKey pose = sample(track, m_time);
        target->transform().setPositionAndRotation(pose.position, Quat::euler(pose.eulerAngles));
    }
    for (const ActivationTrack& span : m_activations) {
        SceneObject* target = span.target.get();
        if (!target) continue;
        // The end is exclusive, so a span that ends at the duration is off in the held last pose.
        const bool on = m_time >= span.start && m_time < span.end;
        if (target->activeSelf() != on) target->setActive(on);
    }
}

}  // namespace br
