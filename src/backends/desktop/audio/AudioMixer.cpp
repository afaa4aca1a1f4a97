#include "backends/desktop/audio/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <tuple>

#include "art/ClipSynth.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SceneWalk.h"
#include "platform/vehicle/Vehicle.h"

namespace br {

namespace {

constexpr int kChannels = 48;

// Runs on the mixing thread: replaces the engine channel's samples with the hum at the
// current pitch, keeping the phase so pitch changes glide without clicks.
void engineEffect(int, void* stream, int length, void* user) {
    auto* voice = static_cast<AudioMixer::EngineVoice*>(user);
    auto* out = static_cast<int16_t*>(stream);
    const int frames = length / 2;
    const double step = voice->frequency.load() / ClipSynth::kSampleRate;
    const float gain = voice->gain.load();
    for (int i = 0; i < frames; ++i) {
        voice->phase += step;
        if (voice->phase > 1e6) voice->phase -= std::floor(voice->phase);
        out[i] = static_cast<int16_t>(std::lround(ClipSynth::engineWave(voice->phase) * gain * 16000.0f));
    }
}

// Clips longer than this are synthesized on a worker thread and start when they are made: a
// tune takes a quarter of a second, many frames' time. Shorter sounds (clicks, the horn, the
// engine) are made at once, so they sound on the frame that asks for them.
constexpr float kBackgroundSeconds = 3.0f;

int toMixVolume(float v) {
    return std::clamp(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

}  // namespace

AudioMixer::AudioMixer() = default;

AudioMixer::~AudioMixer() {
    if (!m_open) return;
    Mix_HaltChannel(-1);
    m_sources.clear();
    for (auto& [key, clip] : m_clips)
        if (clip->chunk) Mix_FreeChunk(clip->chunk);
    m_clips.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::init() {
    // Mono, as the clips are, and exactly this format: the device may not change it, so SDL
    // converts to whatever the sound card wants.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudioDevice(ClipSynth::kSampleRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
        Log::warning(std::string("AUDIO: no sound device (") + SDL_GetError() + "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (rate != ClipSynth::kSampleRate || format != AUDIO_S16SYS || channels != 1) {
        Log::warning("AUDIO: the sound device refused 44.1 kHz 16-bit mono; the game runs silent");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    m_open = true;
    return true;
}

int AudioMixer::playingChannels() const {
    return m_open ? Mix_Playing(-1) : 0;
}

AudioMixer::Clip* AudioMixer::clipFor(const AudioClip& clip) {
    const auto key = std::make_pair(clip.name(), clip.length());
    auto it = m_clips.find(key);
    if (it == m_clips.end()) {
        auto c = std::make_unique<Clip>();
        const ClipKind kind = ClipSynth::kindFor(clip.name());
        c->engine = kind == ClipKind::Engine;
        const float seconds = clip.length() > 0 ? clip.length() : ClipSynth::defaultLength(kind);
        if (seconds > kBackgroundSeconds)
            c->making =
                std::async(std::launch::async, [kind, seconds] { return ClipSynth::make(kind, seconds); });
        else
            c->pcm = ClipSynth::make(kind, seconds);
        it = m_clips.emplace(key, std::move(c)).first;
    }
    Clip& c = *it->second;
    if (!c.chunk && c.making.valid()) {
        if (c.making.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
        c.pcm = c.making.get();
    }
    if (!c.chunk)
        c.chunk =
            Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()), static_cast<Uint32>(c.pcm.size() * 2));
    return &c;
}

void AudioMixer::stopVoice(Voice& v) {
    if (v.channel >= 0) Mix_HaltChannel(v.channel);
    v.channel = -1;
    v.clip = nullptr;
    v.slice.reset();
    v.engine.reset();
    v.paused = false;
}

void AudioMixer::stopAll(SourceVoices& voices) {
    stopVoice(voices.main);
    for (auto& [key, shot] : voices.shots)
        if (Mix_GetChunk(shot.channel) == shot.chunk) Mix_HaltChannel(shot.channel);
    voices.shots.clear();
}

void AudioMixer::syncSource(const AudioSource& src, SourceVoices& sv, bool background) {
    const float volume = src.mute() ? 0.0f : src.volume();
    Voice& v = sv.main;
    const bool wanted = src.clip() && (src.isPlaying() || src.isPaused());
    // A voice whose channel was taken or ran out is gone.
    if (v.channel >= 0 && !Mix_Playing(v.channel) && !Mix_Paused(v.channel)) {
        v.channel = -1;
        v.slice.reset();
        v.engine.reset();
    }
    if (!wanted) {
        stopVoice(v);
    } else {
        const float pos = src.playbackPosition();
        const bool otherClip = v.clip != src.clip().get();
        const bool restarted = !src.loop() && pos + 0.05f < v.lastPosition;
        const bool finishedButPlaying =
            v.channel < 0 && src.isPlaying() && (otherClip || restarted || v.clip == nullptr);
        const bool start = otherClip || restarted || finishedButPlaying;
        if (start) stopVoice(v);
        // A clip still being made starts on a later frame (the voice has no clip till then).
        if (Clip* clip = start ? clipFor(*src.clip()) : nullptr) {
            Mix_Chunk* chunk = clip->chunk;
            // Non-looping clips start where the source is (so one made in the background joins
            // in where it would be by now); loops start at their top.
            const size_t frameCount = clip->pcm.size();
            const size_t startFrame =
                src.loop() ? 0 : std::min(frameCount, static_cast<size_t>(pos * ClipSynth::kSampleRate));
            if (startFrame > 0 && startFrame < frameCount) {
                v.slice = std::make_unique<Mix_Chunk>();
                v.slice->allocated = 0;
                v.slice->abuf = reinterpret_cast<Uint8*>(clip->pcm.data() + startFrame);
                v.slice->alen = static_cast<Uint32>((frameCount - startFrame) * 2);
                v.slice->volume = MIX_MAX_VOLUME;
                chunk = v.slice.get();
            }
            if (startFrame < frameCount) v.channel = Mix_PlayChannel(-1, chunk, src.loop() ? -1 : 0);
            v.clip = src.clip().get();
            if (v.channel >= 0 && clip->engine) {
                v.engine = std::make_unique<EngineVoice>();
                Mix_RegisterEffect(v.channel, engineEffect, nullptr, v.engine.get());
            }
        }
        v.lastPosition = pos;
        if (v.channel >= 0) {
            Mix_Volume(v.channel, toMixVolume(volume));
            const bool hold = src.isPaused() || background;
            if (hold && !v.paused) Mix_Pause(v.channel);
            if (!hold && v.paused) Mix_Resume(v.channel);
            v.paused = hold;
            if (v.engine) {
                const Vehicle* vehicle = src.object().getComponentInParent<Vehicle>();
                const float kmh = vehicle ? std::abs(vehicle->speedKmh()) : 0.0f;
                const float throttle = vehicle ? std::abs(vehicle->demands().throttle) : 0.0f;
                v.engine->frequency = 28.0f + kmh * 1.3f + throttle * 10.0f;
                v.engine->gain = 0.55f + 0.35f * std::min(1.0f, kmh / 60.0f + throttle * 0.4f);
            }
        }
    }

    // One-shots: start the new ones, forget the ones the source no longer lists.
    std::map<ShotKey, ShotVoice> live;
    for (const OneShot& shot : src.oneShots()) {
        if (!shot.clip) continue;
        const ShotKey key{shot.clip.get(), shot.startFrame, shot.startedAt};
        auto it = sv.shots.find(key);
        ShotVoice voice{-1, nullptr};
        if (it != sv.shots.end()) {
            voice = it->second;
            // Over already: keep it listed so it does not start again.
            if (Mix_GetChunk(voice.channel) != voice.chunk ||
                (!Mix_Playing(voice.channel) && !Mix_Paused(voice.channel))) {
                live.emplace(key, ShotVoice{-1, nullptr});
                continue;
            }
        } else {
            // A clip still being made is asked for again next frame.
            const Clip* clip = clipFor(*shot.clip);
            if (!clip) continue;
            voice.chunk = clip->chunk;
            voice.channel = Mix_PlayChannel(-1, voice.chunk, 0);
        }
        if (voice.channel < 0) {
            live.emplace(key, ShotVoice{-1, nullptr});
            continue;
        }
        Mix_Volume(voice.channel, toMixVolume(volume * shot.volumeScale));
        if (src.isPaused() || background)
            Mix_Pause(voice.channel);
        else if (Mix_Paused(voice.channel))
            Mix_Resume(voice.channel);
        live.emplace(key, voice);
    }
    for (auto& [key, voice] : sv.shots)
        // Gone from the source's list: stopped by the game. A finished channel may already serve
        // another sound, so only halt it while it still plays this one.
        if (!live.contains(key) && voice.channel >= 0 && Mix_GetChunk(voice.channel) == voice.chunk &&
            Mix_Playing(voice.channel))
            Mix_HaltChannel(voice.channel);
    sv.shots = std::move(live);
}

void AudioMixer::update(const Engine& engine) {
    if (!m_open) return;
    for (auto& [src, voices] : m_sources)
        voices.seen = false;
    const bool background = engine.appInBackground();
    for (AudioSource* src : activeComponents<AudioSource>(engine)) {
        auto it = m_sources.find(src);
        if (it != m_sources.end() && it->second.life.lock() != src->lifeToken().lock()) {
            stopAll(it->second);
            m_sources.erase(it);
            it = m_sources.end();
        }
        if (it == m_sources.end()) {
            SourceVoices fresh;
            fresh.life = src->lifeToken();
            it = m_sources.emplace(src, std::move(fresh)).first;
        }
        it->second.seen = true;
        syncSource(*src, it->second, background);
    }
    // Sources switched off or destroyed fall silent.
    for (auto it = m_sources.begin(); it != m_sources.end();) {
        if (!it->second.seen) {
            stopAll(it->second);
            it = m_sources.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace br
