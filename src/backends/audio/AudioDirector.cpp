#include "backends/audio/AudioDirector.h"

#include <algorithm>
#include <cmath>

#include "backends/audio/AudioOutput.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMix.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SceneWalk.h"
#include "platform/vehicle/Vehicle.h"

namespace br {

AudioDirector::AudioDirector(ClipBank::LongClips longClips) : m_clips(longClips) {}

float AudioDirector::humHz(float kmh, float throttle) {
    return 28.0f + std::abs(kmh) * 1.3f + std::abs(throttle) * 10.0f;
}

float AudioDirector::humGain(float kmh, float throttle) {
    return 0.55f + 0.35f * std::min(1.0f, std::abs(kmh) / 60.0f + std::abs(throttle) * 0.4f);
}

void AudioDirector::start(Voice& v, const SoundClip& clip, bool loop, float offset, float volume,
                          AudioOutput& out) {
    v.id = m_nextVoice++;
    v.hum = clip.hum;
    v.music = clip.music;
    v.paused = false;
    v.volume = volume;
    out.play(v.id, clip, loop, offset, volume);
}

void AudioDirector::hold(Voice& v, float volume, bool held, float position, AudioOutput& out) {
    if (v.id < 0) return;
    if (volume != v.volume) out.setVolume(v.id, volume);
    v.volume = volume;
    if (held && !v.paused) out.pause(v.id);
    if (!held && v.paused) out.resume(v.id, position);
    v.paused = held;
}

void AudioDirector::stopVoice(Voice& v, AudioOutput& out) {
    if (v.id >= 0) out.stop(v.id);
    v = Voice{};
}

void AudioDirector::stopAll(SourceVoices& voices, AudioOutput& out) {
    stopVoice(voices.main, out);
    for (auto& [key, shot] : voices.shots)
        stopVoice(shot, out);
    voices.shots.clear();
}

void AudioDirector::syncMain(const AudioSource& src, Voice& v, bool background, AudioOutput& out) {
    const bool wanted = src.clip() && (src.isPlaying() || src.isPaused());
    if (!wanted) {
        stopVoice(v, out);
        return;
    }
    const float own = src.mute() ? 0.0f : src.volume();
    const float pos = src.playbackPosition();
    const bool otherClip = v.clip != src.clip().get();
    const bool restarted = !src.loop() && pos + 0.05f < v.lastPosition;
    if (otherClip || restarted) {
        stopVoice(v, out);
        // A clip still being made starts on a later frame (the voice has no clip till then).
        if (const SoundClip* clip = m_clips.find(*src.clip())) {
            // Clips played once start where the source is, so one made in the background joins
            // in where it would be by now; loops start at their top.
            start(v, *clip, src.loop(), src.loop() ? 0.0f : pos, own * master(clip->music), out);
            v.clip = src.clip().get();
        }
    }
    v.lastPosition = pos;
    hold(v, own * master(v.music), src.isPaused() || background, pos, out);
    if (v.id < 0 || !v.hum) return;
    const Vehicle* vehicle = src.object().getComponentInParent<Vehicle>();
    const float kmh = vehicle ? vehicle->speedKmh() : 0.0f;
    const float throttle = vehicle ? vehicle->demands().throttle : 0.0f;
    out.setHum(v.id, humHz(kmh, throttle), humGain(kmh, throttle));
}

void AudioDirector::syncShots(const AudioSource& src, SourceVoices& sv, bool background, AudioOutput& out) {
    const float volume = src.mute() ? 0.0f : src.volume();
    const bool held = src.isPaused() || background;
    // Start the new ones, keep the ones still listed (even over, so they never start again),
    // stop the ones the source no longer lists.
    std::map<ShotKey, Voice> live;
    for (const OneShot& shot : src.oneShots()) {
        if (!shot.clip) continue;
        // The same clip played twice in one frame sounds twice: the second is the key's repeat.
        ShotKey key{shot.clip.get(), shot.startFrame, shot.startedAt, 0};
        while (live.contains(key))
            ++key.repeat;
        auto it = sv.shots.find(key);
        Voice voice;
        if (it != sv.shots.end()) {
            voice = it->second;
            sv.shots.erase(it);
        } else {
            // A clip still being made is asked for again next frame.
            const SoundClip* clip = m_clips.find(*shot.clip);
            if (!clip) continue;
            start(voice, *clip, false, 0, volume * shot.volumeScale * master(clip->music), out);
        }
        hold(voice, volume * shot.volumeScale * master(voice.music), held, shot.position, out);
        live.emplace(key, voice);
    }
    for (auto& [key, voice] : sv.shots)
        stopVoice(voice, out);
    sv.shots = std::move(live);
}

void AudioDirector::syncSource(const AudioSource& src, SourceVoices& sv, bool background, AudioOutput& out) {
    syncMain(src, sv.main, background, out);
    syncShots(src, sv, background, out);
}

void AudioDirector::update(const Engine& engine, AudioOutput& out) {
    m_clips.makeWaiting();
    const AudioMix* mix = AudioMix::of(engine);
    m_effectsVolume = mix ? mix->effectsVolume() : 1.0f;
    m_musicVolume = mix ? mix->musicVolume() : 1.0f;
    for (auto& [src, voices] : m_sources)
        voices.seen = false;
    const bool background = engine.appInBackground();
    for (AudioSource* src : activeComponents<AudioSource>(engine)) {
        auto it = m_sources.find(src);
        // A new source at the address of a destroyed one starts afresh.
        if (it != m_sources.end() && it->second.life.lock() != src->lifeToken().lock()) {
            stopAll(it->second, out);
            m_sources.erase(it);
            it = m_sources.end();
        }
        if (it == m_sources.end()) {
            SourceVoices fresh;
            fresh.life = src->lifeToken();
            it = m_sources.emplace(src, std::move(fresh)).first;
        }
        it->second.seen = true;
        syncSource(*src, it->second, background, out);
    }
    // Sources switched off or destroyed fall silent.
    for (auto it = m_sources.begin(); it != m_sources.end();) {
        if (!it->second.seen) {
            stopAll(it->second, out);
            it = m_sources.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace br
