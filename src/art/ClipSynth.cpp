/*
 * Turns a clip name into a kind of sound and synthesises that sound as 16-bit mono samples, with
 * no recorded audio. Control runs from kindFor, which picks the kind, to make, which settles the
 * length, has synth fill a float buffer and converts it at the end. The helpers add their voices
 * onto that buffer at a given start time, so notes, drums and noise can overlap freely before the
 * final clamp. Noise comes from fixed seeds, so the same kind, length and rate give the same
 * samples. engineClipHz shares its rounding with the engine synthesis, so the pitch it reports
 * matches the clip.
 */
#include "art/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace br {

namespace {

constexpr double kTau = 6.283185307179586;

// Xorshift generator. The state must never be zero, because shifts and xors of zero stay zero and
// the output would stick at -1; the seeds used here are all non-zero.
struct Noise {
    uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The low 24 bits fit a float exactly. Dividing by 2^23 gives 0 up to just under 2, so the
        // result runs from -1 up to but not including 1.
        return static_cast<float>(state & 0xFFFFFF) / static_cast<float>(0x800000) - 1.0f;
    }
};

std::string lower(std::string_view s) {
    std::string out;
    // std::tolower is undefined for negative values, so bytes above 127 go through unsigned char
    // first.
    for (char c : s)
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool has(const std::string& s, std::string_view w) {
    return s.find(w) != std::string::npos;
}

// A buffer of floats, turned into 16-bit at the end.
struct Mono {
    int rate;
    std::vector<float> s;
    // At least one sample is allocated however short the clip, so later divisions by the buffer
    // size are never by zero.
    Mono(int r, float seconds)
        : rate(r), s(static_cast<size_t>(std::max(1.0f, seconds * static_cast<float>(r))), 0.0f) {}
    size_t size() const { return s.size(); }
    float t(size_t i) const { return static_cast<float>(i) / static_cast<float>(rate); }
};

// Linear rise from 0 to 1 over `attack` seconds, then exponential fall, where `decay` is the time
// to drop to about 37%. With an attack of 0.01 and a decay of 0.1, the level is 0.5 at 5 ms, 1 at
// 10 ms and about 0.37 at 110 ms.
float envelope(float t, float attack, float decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// A note added at `start` seconds: a soft mix of harmonics with an attack-decay envelope.
void note(Mono& m, float start, float length, float freq, float gain, float brightness = 0.3f) {
    const size_t first = static_cast<size_t>(std::max(0.0f, start) * static_cast<float>(m.rate));
    const size_t count = static_cast<size_t>(length * static_cast<float>(m.rate));
    // A note running past the end of the buffer is cut there; the buffer never grows.
    for (size_t k = 0; k < count && first + k < m.size(); ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(m.rate);
        const double ph = kTau * freq * t;
        // `brightness` scales the second harmonic, and 0.4 of it the third, so 0 leaves a pure
        // sine.
        float v = static_cast<float>(std::sin(ph) + brightness * std::sin(2 * ph) +
                                     brightness * 0.4 * std::sin(3 * ph));
        // Fade in and out over 5 ms so no note clicks.
        const float edge = std::min({1.0f, t / 0.005f, (length - t) / 0.005f});
        m.s[first + k] += v * gain * envelope(t, 0.01f, length * 0.45f) * std::max(0.0f, edge);
    }
}

// Drum hit: a sine falling from 140 Hz towards 50 Hz over at most 0.18 s. `start` must not be
// negative, as it is converted straight to an unsigned index.
void kick(Mono& m, float start, float gain) {
    const size_t first = static_cast<size_t>(start * static_cast<float>(m.rate));
    double ph = 0;
    for (size_t k = 0; k < static_cast<size_t>(0.18f * static_cast<float>(m.rate)) && first + k < m.size();
         ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(m.rate);
        // The pitch changes at each sample, so the phase is summed step by step. Computing it as
        // frequency times time would bend the sweep away from the intended pitches.
        ph += kTau * (50 + 90 * std::exp(-t * 30)) / m.rate;
        m.s[first + k] += static_cast<float>(std::sin(ph)) * gain * std::exp(-t * 18);
    }
}

// Takes the difference of neighbouring noise samples, which removes the low end and leaves a short
// tick. Each sample draws once from `n`, so calls sharing a generator differ from one another.
void hat(Mono& m, float start, float gain, Noise& n) {
    const size_t first = static_cast<size_t>(start * static_cast<float>(m.rate));
    float prev = 0;
    for (size_t k = 0; k < static_cast<size_t>(0.05f * static_cast<float>(m.rate)) && first + k < m.size();
         ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(m.rate);
        const float x = n.next();
        m.s[first + k] += (x - prev) * 0.5f * gain * std::exp(-t * 90);  // high-passed noise
        prev = x;
    }
}

// Noise through a one-pole low-pass. `lowpass` is the share of the gap to the new sample closed at
// each step: 0.9 stays bright, 0.08 gives a dull rumble. The filter depends on samples rather than
// seconds, so its tone shifts with the sample rate.
void noiseBurst(Mono& m, float start, float length, float gain, float lowpass, Noise& n) {
    const size_t first = static_cast<size_t>(start * static_cast<float>(m.rate));
    float y = 0;
    for (size_t k = 0; k < static_cast<size_t>(length * static_cast<float>(m.rate)) && first + k < m.size();
         ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(m.rate);
        y += lowpass * (n.next() - y);
        m.s[first + k] += y * gain * envelope(t, 0.002f, length * 0.3f);
    }
}

// Equal temperament around note 69 at 440 Hz; each 12 steps double the pitch, so 81 gives 880 Hz
// and 57 gives 220 Hz.
float midi(int n) {
    return 440.0f * std::pow(2.0f, static_cast<float>(n - 69) / 12.0f);
}

// A short tune that fits its length in whole beats, so it loops on the beat.
void tune(Mono& m, int style) {
    // `beat` is the wished length in seconds, which is then stretched or squeezed to fit the clip.
    // Each chord root holds for four beats, so the progression repeats after 16.
    struct Style {
        float beat;
        std::array<int, 4> chords;  // roots, MIDI
        bool minor;
        bool drums;
    };
    static const std::array<Style, 3> styles{{{0.5f, {60, 67, 69, 65}, false, false},
                                              {0.36f, {57, 62, 64, 60}, false, true},
                                              {0.42f, {55, 51, 58, 53}, true, true}}};
    // `style` indexes the table unchecked and must be 0 to 2.
    const Style& st = styles[static_cast<size_t>(style)];
    const float total = static_cast<float>(m.size()) / static_cast<float>(m.rate);
    // For 16 s at 0.36 s a beat, 44.4 rounds to 44 beats, and each becomes about 0.364 s. A very
    // short clip still gets four beats, only faster ones.
    const int beats = std::max(4, static_cast<int>(std::lround(total / st.beat)));
    const float beat = total / static_cast<float>(beats);
    Noise n{0x9E3779B9u + static_cast<uint32_t>(style)};
    const std::array<int, 7> major{0, 2, 4, 5, 7, 9, 11}, minorScale{0, 2, 3, 5, 7, 8, 10};
    const auto& scale = st.minor ? minorScale : major;
    for (int b = 0; b < beats; ++b) {
        const float t = static_cast<float>(b) * beat;
        const int root = st.chords[static_cast<size_t>((b / 4) % 4)];
        const int third = root + (st.minor ? 3 : 4);
        if (b % 4 == 0) {
            // The pad ends before the loop point so the tail does not cut off at the wrap.
            const float len = std::min(beat * 4, total - t);
            // Bass root an octave down, then third and fifth. The beat count need not be a
            // multiple of four: 16 s at 0.42 s gives 38 beats, so the pad starting at beat 36 gets
            // only two.
            note(m, t, len, midi(root - 12), 0.16f, 0.1f);
            note(m, t, len, midi(third), 0.07f, 0.1f);
            note(m, t, len, midi(root + 7), 0.07f, 0.1f);
        }
        // Arpeggio / melody from the scale, a little different each bar.
        const int degree =
            static_cast<int>((static_cast<uint32_t>(b * 7 + style * 3) * 2654435761u) >> 29) % 7;
        // The multiplication scrambles the beat number and the shift keeps its top three bits, 0
        // to 7; the remainder folds 7 onto 0, so the degree always fits the seven-note scale. The
        // melody is repeatable since it draws nothing from `n`.
        note(m, t, std::min(beat * 0.9f, total - t), midi(root + 12 + scale[static_cast<size_t>(degree)]),
             0.09f, 0.4f);
        if (st.drums) {
            if (b % 2 == 0) kick(m, t, 0.35f);
            // The hat falls on the half beat, between the kicks on even beats.
            hat(m, t + beat * 0.5f, 0.25f, n);
        }
    }
}

// The engine's firing cycles in a clip of `samples`: whole ones, as near the made pitch as can be.
double engineCycles(size_t samples, int rate) {
    return std::round(ClipSynth::kEngineHz * static_cast<double>(samples) / rate);
}

// Shortens the buffer by the blended stretch, at most half of it. A 1.5 s clip with a 0.05 s blend
// comes out at 1.45 s.
void loopCrossfade(Mono& m, float seconds) {
    // Blend the last stretch into the first so the wrap is seamless.
    const size_t n = std::min(m.size() / 2, static_cast<size_t>(seconds * static_cast<float>(m.rate)));
    for (size_t i = 0; i < n; ++i) {
        // At i = 0 the weight is all on the tail, so the new first sample is the one that used to
        // follow the last sample kept. The weight then moves to the original opening.
        const float a = static_cast<float>(i) / static_cast<float>(n);
        const size_t tail = m.size() - n + i;
        m.s[i] = m.s[i] * a + m.s[tail] * (1 - a);
    }
    // The tail now lives in the opening and must go, or it would be heard twice at each loop.
    m.s.resize(m.size() - n);
}

Mono synth(ClipKind kind, float seconds, int rate) {
    Mono m(rate, seconds);
    // Each kind starts from its own seed, so noisy kinds do not share one noise pattern.
    Noise n{12345u + static_cast<uint32_t>(kind) * 7919u};
    switch (kind) {
        case ClipKind::Engine: {
            // Whole cycles over the length so the loop is seamless.
            const double cycles = engineCycles(m.size(), rate);
            for (size_t i = 0; i < m.size(); ++i)
                m.s[i] = 0.5f * ClipSynth::engineWave(cycles * static_cast<double>(i) /
                                                      static_cast<double>(m.size()));
            break;
        }
        case ClipKind::Horn:
            for (size_t i = 0; i < m.size(); ++i) {
                const float t = m.t(i);
                // Rises over 20 ms and falls over the last 50 ms, so the horn neither starts nor
                // stops with a click.
                const float env = std::min({1.0f, t / 0.02f, (seconds - t) / 0.05f});
                float v = 0;
                for (float f : {349.0f, 440.0f})  // two horns a third apart
                    for (int h = 1; h <= 5; ++h)
                        v += static_cast<float>(std::sin(kTau * f * h * t)) / static_cast<float>(h);
                // The harmonics of both horns add up well past 1; tanh squashes them smoothly, and
                // 0.45 sets the peak.
                m.s[i] = std::tanh(v * 0.9f) * 0.45f * std::max(0.0f, env);
            }
            break;
        case ClipKind::Click:
            noiseBurst(m, 0, 0.02f, 0.6f, 0.6f, n);
            note(m, 0, 0.05f, 1800, 0.25f, 0);
            break;
        case ClipKind::Door:
            // A hiss of air, then the thud of the leaf.
            for (size_t i = 0; i < m.size(); ++i) {
                const float t = m.t(i);
                const float env = envelope(t, 0.05f, seconds * 0.35f);
                // This assigns rather than adds, so the hiss has to be written before the kick or
                // it would erase it.
                m.s[i] = n.next() * 0.35f * env;
            }
            kick(m, seconds * 0.7f, 0.4f);
            break;
        case ClipKind::Thud:
            // A dull knock of metal on something solid.
            kick(m, 0, 0.9f);
            noiseBurst(m, 0, 0.12f, 0.5f, 0.08f, n);
            break;
        case ClipKind::Shutter:
            noiseBurst(m, 0, 0.03f, 0.7f, 0.8f, n);
            noiseBurst(m, 0.09f, 0.04f, 0.6f, 0.6f, n);
            break;
        case ClipKind::Typing:
            // Keystrokes fall 0.07 to 0.10 s apart at random, so they do not sound mechanical.
            for (float t = 0; t < seconds; t += 0.07f + 0.03f * std::abs(n.next()))
                noiseBurst(m, t, 0.015f, 0.5f, 0.7f, n);
            break;
        case ClipKind::Counting:
            // Only blips that fit whole are started. In 1 s that makes 12, the last at 0.88 s,
            // each at a random pitch between 1320 and 1540 Hz.
            for (float t = 0; t + 0.06f < seconds; t += 0.08f)
                note(m, t, 0.06f, 1320 + 220 * std::abs(n.next()), 0.18f, 0.2f);
            break;
        case ClipKind::RadioStatic: {
            float y = 0;
            for (size_t i = 0; i < m.size(); ++i) {
                const float t = m.t(i);
                y += 0.35f * (n.next() - y);
                // Noise spans -1 to 1, so about one sample in 400 passes 0.995 and becomes a
                // crackle.
                const float crackle = n.next() > 0.995f ? 0.8f : 0.0f;
                m.s[i] = (y * 0.4f + crackle * n.next()) * (0.7f + 0.3f * std::sin(t * 7.0f));
            }
            loopCrossfade(m, 0.05f);
            break;
        }
        case ClipKind::Rain: {
            float y = 0;
            for (size_t i = 0; i < m.size(); ++i) {
                y += 0.2f * (n.next() - y);
                m.s[i] = y * 0.3f;
            }
            // About 40 drops a second at random times over the steady hiss, 160 in 4 s. They are
            // added before the crossfade so that drops near the end blend into the loop too.
            for (int d = 0; d < static_cast<int>(seconds * 40); ++d)
                noiseBurst(m, std::abs(n.next()) * seconds, 0.01f, 0.2f, 0.9f, n);
            loopCrossfade(m, 0.1f);
            break;
        }
        case ClipKind::Footsteps:
            // Steps come every half second from 0.02 s. A 2 s clip holds four, the last at 1.52 s,
            // so the gap across the loop is also half a second.
            for (float t = 0.02f; t + 0.12f < seconds; t += 0.5f) {
                noiseBurst(m, t, 0.08f, 0.5f, 0.15f, n);
                kick(m, t, 0.15f);
            }
            break;
        case ClipKind::Jingle: {
            const std::array<int, 6> notes{72, 76, 79, 84, 79, 84};
            for (size_t k = 0; k < notes.size(); ++k) {
                const float t = static_cast<float>(k) * 0.14f;
                const float len = k + 1 == notes.size() ? 0.7f : 0.16f;
                note(m, t, len, midi(notes[k]), 0.28f, 0.35f);
                // The last note, 84, is held longer and joined by 79 and 76, closing on a major
                // chord. It starts at 0.7 s and ends at 1.4 s, inside the default 1.6 s.
                if (k + 1 == notes.size()) {
                    note(m, t, len, midi(notes[k] - 5), 0.18f, 0.2f);
                    note(m, t, len, midi(notes[k] - 8), 0.18f, 0.2f);
                }
            }
            break;
        }
        case ClipKind::MenuMusic:
            tune(m, 0);
            break;
        case ClipKind::RadioTrack1:
            tune(m, 1);
            break;
        case ClipKind::RadioTrack2:
            tune(m, 2);
            break;
        case ClipKind::Bell:
            // High then low, each ringing on under the next.
            note(m, 0, seconds * 0.6f, 1320, 0.3f, 0.15f);
            note(m, seconds * 0.3f, seconds * 0.7f, 990, 0.3f, 0.15f);
            break;
        case ClipKind::Beep:
            note(m, 0, std::min(seconds, 0.15f), 880, 0.3f, 0.2f);
            break;
    }
    return m;
}

}  // namespace

// The pitch a clip of this size really has after rounding to whole cycles: 45 cycles in 33075
// samples at 22050 Hz is 30 Hz. An empty clip gives the nominal pitch instead of dividing by zero.
double ClipSynth::engineClipHz(size_t sampleCount, int sampleRate) {
    if (sampleCount == 0) return kEngineHz;
    return engineCycles(sampleCount, sampleRate) * sampleRate / static_cast<double>(sampleCount);
}

// `phase` counts cycles, not radians. The tanh keeps the result within -1 to 1 whatever the
// harmonics add up to.
float ClipSynth::engineWave(double phase) {
    const double p = kTau * phase;
    // Firing pulses: a fundamental with odd and even harmonics and a little roughness.
    const double v = 0.6 * std::sin(p) + 0.3 * std::sin(2 * p + 0.5) + 0.2 * std::sin(3 * p + 1.1) +
                     0.12 * std::sin(5 * p) + 0.08 * std::sin(0.5 * p);
    return static_cast<float>(std::tanh(v * 1.2));
}

// Case-insensitive substring tests where the first match wins, so their order is part of the
// behaviour. "doorbell" is a Bell because bells come before doors, "walkie" must be tested before
// "walk", and "radio_static" must be caught before "radio".
ClipKind ClipSynth::kindFor(std::string_view clipName) {
    const std::string n = lower(clipName);
    if (has(n, "engine") || has(n, "motor") || has(n, "idle")) return ClipKind::Engine;
    if (has(n, "horn") || has(n, "honk")) return ClipKind::Horn;
    if (has(n, "bell") || has(n, "chime") || has(n, "ding")) return ClipKind::Bell;
    if (has(n, "door") || has(n, "hiss")) return ClipKind::Door;
    if (has(n, "bump") || has(n, "thud") || has(n, "crash")) return ClipKind::Thud;
    if (has(n, "shutter") || has(n, "camera") || has(n, "snap")) return ClipKind::Shutter;
    if (has(n, "typ") || has(n, "keyboard")) return ClipKind::Typing;
    if (has(n, "count") || has(n, "coin") || has(n, "cash") || has(n, "reward")) return ClipKind::Counting;
    if (has(n, "walkie") || has(n, "static")) return ClipKind::RadioStatic;
    if (has(n, "rain")) return ClipKind::Rain;
    if (has(n, "foot") || has(n, "step") || has(n, "walk")) return ClipKind::Footsteps;
    if (has(n, "complete") || has(n, "win") || has(n, "jingle") || has(n, "success")) return ClipKind::Jingle;
    if (has(n, "click") || has(n, "button") || has(n, "tap")) return ClipKind::Click;
    // Tested after the click words, so "menu_click" is a Click while "menu_theme" gets the music.
    if (has(n, "menu")) return ClipKind::MenuMusic;
    if (has(n, "music") || has(n, "radio") || has(n, "track") || has(n, "song") || has(n, "tune")) {
        // A digit anywhere in the name picks the tune: "radio2" gives the second track, "track_3"
        // the menu tune, and a name without 0, 2 or 3 the first track.
        if (has(n, "2")) return ClipKind::RadioTrack2;
        if (has(n, "3") || has(n, "0")) return ClipKind::MenuMusic;
        return ClipKind::RadioTrack1;
    }
    return ClipKind::Beep;
}

// Lengths in seconds used when the caller gives none. They suit the timings in synth, so changing
// one can cut off a sound or leave silence after it.
float ClipSynth::defaultLength(ClipKind kind) {
    switch (kind) {
        case ClipKind::Engine:
            return 1.0f;
        case ClipKind::Horn:
            return 0.9f;
        case ClipKind::Click:
            return 0.08f;
        case ClipKind::Door:
            return 1.2f;
        case ClipKind::Shutter:
            return 0.2f;
        case ClipKind::Thud:
            return 0.35f;
        case ClipKind::Typing:
            return 1.5f;
        case ClipKind::Counting:
            return 1.0f;
        case ClipKind::RadioStatic:
            return 1.5f;
        case ClipKind::Rain:
            return 4.0f;
        case ClipKind::Footsteps:
            return 2.0f;
        case ClipKind::Jingle:
            return 1.6f;
        case ClipKind::MenuMusic:
        case ClipKind::RadioTrack1:
        case ClipKind::RadioTrack2:
            return 16.0f;
        case ClipKind::Bell:
            return 0.9f;
        case ClipKind::Beep:
            return 0.15f;
    }
    return 1.0f;
}

std::vector<int16_t> ClipSynth::make(ClipKind kind, float seconds, int sampleRate) {
    // Zero or a negative length asks for the kind's default.
    if (seconds <= 0) seconds = defaultLength(kind);
    // Very long clips are capped: a minute of tune loops fine and keeps memory small.
    seconds = std::min(seconds, 60.0f);
    const Mono m = synth(kind, seconds, sampleRate);
    // Sized from the buffer, not from `seconds`, because kinds that crossfade come back shorter:
    // default rain is 3.9 s, not 4.
    std::vector<int16_t> out(m.size());
    for (size_t i = 0; i < m.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(m.s[i], -1.0f, 1.0f) * 32000.0f));
    return out;
}

}  // namespace br
