/*
 * Keeps one record per voice that plays or is paused, and turns changes to it into calls on the
 * page. play() creates the record; the other calls look it up by id and do nothing when it is
 * missing. While a voice is held, volume and hum changes only update the record, and resume()
 * passes them on when it starts the voice again.
 */
#include "backends/web/WebSound.h"

#include "backends/audio/ClipBank.h"
#include "backends/web/WebAbi.h"

namespace br {

void WebSound::define(const SoundClip& clip) {
    const size_t id = static_cast<size_t>(clip.id);
    if (id >= m_defined.size()) m_defined.resize(id + 1, false);
    if (m_defined[id]) return;
    br_audio_clip(clip.id, clip.samples.data(), static_cast<int32_t>(clip.samples.size()), clip.sampleRate);
    m_defined[id] = true;
}

bool WebSound::start(int id, const Voice& v, float offsetSeconds) {
    const SoundClip& clip = *v.clip;
    const double seconds = static_cast<double>(clip.samples.size()) / clip.sampleRate;
    // 44100 samples at 22050 a second last 2 s, so a clip played once is over at offset 2.0; a
    // loop starts at any offset.
    if (!v.loop && offsetSeconds >= seconds) return false;
    br_audio_play(id, clip.id, v.loop ? 1 : 0, offsetSeconds, v.volume * v.gain);
    if (v.rate != 1) br_audio_set(id, v.volume * v.gain, v.rate);
    return true;
}

void WebSound::sendLevels(int id, const Voice& v) {
    if (!v.held) br_audio_set(id, v.volume * v.gain, v.rate);
}

void WebSound::play(int id, const SoundClip& clip, bool loop, float offsetSeconds, float volume) {
    define(clip);
    Voice v;
    // Only a pointer is kept: the clip must outlive the voice, as setHum() and resume() read it
    // again.
    v.clip = &clip;
    v.loop = loop;
    v.volume = volume;
    if (start(id, v, offsetSeconds)) m_voices[id] = v;
}

void WebSound::setVolume(int id, float volume) {
    auto it = m_voices.find(id);
    if (it == m_voices.end()) return;
    it->second.volume = volume;
    sendLevels(id, it->second);
}

void WebSound::setHum(int id, float hz, float gain) {
    auto it = m_voices.find(id);
    if (it == m_voices.end() || it->second.clip->humHz <= 0) return;
    Voice& v = it->second;
    // A hum made at 100 Hz and asked for 150 Hz plays at rate 1.5.
    const float rate = static_cast<float>(hz / v.clip->humHz);
    if (rate == v.rate && gain == v.gain) return;
    v.rate = rate;
    v.gain = gain;
    sendLevels(id, v);
}

void WebSound::pause(int id) {
    auto it = m_voices.find(id);
    if (it == m_voices.end() || it->second.held) return;
    it->second.held = true;
    br_audio_stop(id);
}

void WebSound::resume(int id, float positionSeconds) {
    auto it = m_voices.find(id);
    if (it == m_voices.end() || !it->second.held) return;
    it->second.held = false;
    if (!start(id, it->second, positionSeconds)) m_voices.erase(it);
}

void WebSound::stop(int id) {
    auto it = m_voices.find(id);
    if (it == m_voices.end()) return;
    if (!it->second.held) br_audio_stop(id);
    m_voices.erase(it);
}

}  // namespace br
