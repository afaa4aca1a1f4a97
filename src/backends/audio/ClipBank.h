#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "art/ClipSynth.h"
#include "platform/core/Workers.h"

#if !defined(BUSRIDE_NO_THREADS) || !BUSRIDE_NO_THREADS
#include <future>
#endif

namespace br {

class AudioClip;

/// A clip's sound as the outputs play it: made once by a ClipBank and kept, samples in place,
/// while the bank lives.
struct SoundClip {
    /// 0, 1, 2... in the order the clips were first asked for: an output keys what it uploads by it.
    int id = 0;
    /// Mono 16-bit samples at `sampleRate`.
    std::vector<int16_t> samples;
    /// Samples per second.
    int sampleRate = ClipSynth::kSampleRate;
    /// The engine's hum: it loops at a pitch that follows its vehicle (AudioOutput::setHum).
    bool hum = false;
    /// A tune (the menu's, the radio's, a jingle): it plays under the music volume, every other
    /// clip under the effects volume.
    bool music = false;
    /// The hum's firing frequency as made, Hz (0 for any other clip): pitch / humHz is the rate
    /// to play the samples at.
    double humHz = 0;
};

/// The clips' sounds, synthesized by name (ClipSynth) the first time each is asked for and kept.
/// Short clips (clicks, the horn, the engine) are made at once, so they sound on the frame that
/// asks for them. Long ones (the tunes, a quarter of a second each to make) are made away from the
/// frame: on a worker thread where the build has threads, else one per frame, so a scene that
/// starts three tunes spreads their making over three frames instead of stalling one.
class ClipBank {
  public:
    /// How the long clips are made.
    enum class LongClips {
        /// On a worker thread each (a build without threads makes them one per frame).
        OnWorker,
        /// One per call of makeWaiting(), on the calling thread.
        OnePerFrame,
    };
    /// Seconds from which a clip counts as long.
    static constexpr float kLongSeconds = 3.0f;
    /// Worker threads where the build has them.
    static constexpr LongClips kDefault = kHasWorkerThreads ? LongClips::OnWorker : LongClips::OnePerFrame;

    explicit ClipBank(LongClips longClips = kDefault);
    /// Waits for the clips still being made.
    ~ClipBank();
    ClipBank(const ClipBank&) = delete;
    ClipBank& operator=(const ClipBank&) = delete;

    /// The sound of `clip` (same name and length, same sound), made the first time it is asked
    /// for; null while a long one is still being made.
    const SoundClip* find(const AudioClip& clip);
    /// Makes the long clip that has waited longest, when they are made one per frame; call once
    /// a frame, before the frame's find() calls.
    void makeWaiting();

  private:
    struct Entry {
        SoundClip clip;
        ClipKind kind = ClipKind::Beep;
        float seconds = 0;
        bool ready = false;
#if !defined(BUSRIDE_NO_THREADS) || !BUSRIDE_NO_THREADS
        std::future<std::vector<int16_t>> making;
#endif
    };

    void makeLater(Entry& entry);
    /// The entry's samples, if a worker has finished them.
    void collect(Entry& entry);
    static void finish(Entry& entry, std::vector<int16_t> samples);
    /// Whether a kind of clip is music.
    static bool isMusic(ClipKind kind);

    LongClips m_longClips;
    int m_nextId = 0;
    std::map<std::pair<std::string, float>, std::unique_ptr<Entry>> m_clips;
    std::deque<Entry*> m_waiting;
};

}  // namespace br
