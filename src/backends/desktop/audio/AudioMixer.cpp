#include "backends/desktop/audio/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "art/ClipSynth.h"
#include "backends/audio/ClipBank.h"
#include "platform/core/Log.h"

namespace br {

namespace {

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

int toMixVolume(float v) {
    return std::clamp(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

}  // namespace

AudioMixer::AudioMixer() = default;

AudioMixer::~AudioMixer() {
    if (!m_open) return;
    Mix_HaltChannel(-1);
    m_voices.clear();
    // The chunks play the director's samples in place: they go before it does.
    for (Mix_Chunk* chunk : m_chunks)
        if (chunk) Mix_FreeChunk(chunk);
    m_chunks.clear();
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
    m_channelVoice.fill(-1);
    m_open = true;
    return true;
}

int AudioMixer::playingChannels() const {
    return m_open ? Mix_Playing(-1) : 0;
}

void AudioMixer::update(const Engine& engine) {
    if (m_open) m_director.update(engine, *this);
}

Mix_Chunk* AudioMixer::chunkFor(const SoundClip& clip) {
    const size_t id = static_cast<size_t>(clip.id);
    if (id >= m_chunks.size()) m_chunks.resize(id + 1, nullptr);
    // SDL_mixer only reads the samples; its API takes them as writable bytes.
    if (!m_chunks[id])
        m_chunks[id] = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip.samples.data())),
                                         static_cast<Uint32>(clip.samples.size() * 2));
    return m_chunks[id];
}

AudioMixer::Voice* AudioMixer::live(int id) {
    auto it = m_voices.find(id);
    if (it == m_voices.end()) return nullptr;
    const int channel = it->second.channel;
    if (m_channelVoice[static_cast<size_t>(channel)] != id || (!Mix_Playing(channel) && !Mix_Paused(channel)))
        return nullptr;
    return &it->second;
}

void AudioMixer::play(int id, const SoundClip& clip, bool loop, float offsetSeconds, float volume) {
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return;
    Voice v;
    const size_t frameCount = clip.samples.size();
    const size_t startFrame =
        std::min(frameCount, static_cast<size_t>(std::max(0.0f, offsetSeconds) * clip.sampleRate));
    if (startFrame >= frameCount) return;
    if (startFrame > 0) {
        v.slice = std::make_unique<Mix_Chunk>();
        v.slice->allocated = 0;
        v.slice->abuf = chunk->abuf + startFrame * 2;
        v.slice->alen = static_cast<Uint32>((frameCount - startFrame) * 2);
        v.slice->volume = MIX_MAX_VOLUME;
        chunk = v.slice.get();
    }
    v.channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (v.channel < 0) return;
    v.chunk = chunk;
    // The voice that had this channel is over (a free channel was taken): forget it.
    int& owner = m_channelVoice[static_cast<size_t>(v.channel)];
    m_voices.erase(owner);
    owner = id;
    if (clip.hum) {
        v.engine = std::make_unique<EngineVoice>();
        Mix_RegisterEffect(v.channel, engineEffect, nullptr, v.engine.get());
    }
    Mix_Volume(v.channel, toMixVolume(volume));
    m_voices[id] = std::move(v);
}

void AudioMixer::setVolume(int id, float volume) {
    if (Voice* v = live(id)) Mix_Volume(v->channel, toMixVolume(volume));
}

void AudioMixer::setHum(int id, float hz, float gain) {
    Voice* v = live(id);
    if (!v || !v->engine) return;
    v->engine->frequency = hz;
    v->engine->gain = gain;
}

void AudioMixer::pause(int id) {
    if (Voice* v = live(id)) Mix_Pause(v->channel);
}

void AudioMixer::resume(int id, float) {
    if (Voice* v = live(id)) Mix_Resume(v->channel);
}

void AudioMixer::stop(int id) {
    // Halting a channel also drops its effect, so the engine voice may go with the entry.
    if (Voice* v = live(id)) Mix_HaltChannel(v->channel);
    m_voices.erase(id);
}

}  // namespace br
