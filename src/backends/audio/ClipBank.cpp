/*
 * Synthesizes each clip once per name and length and keeps the result. find() creates the entry
 * and makes a short clip on the spot; a long one goes to a worker or to the queue that
 * makeWaiting() works off one per call. Either way finish() marks it ready, and until then find()
 * returns null, so callers ask again.
 */
#include "backends/audio/ClipBank.h"

#include <chrono>

#include "platform/audio/AudioClip.h"

namespace br {

ClipBank::ClipBank(LongClips longClips) : m_longClips(longClips) {}

// A future from std::async blocks on destruction until its task ends, so destroying the entries
// does the waiting.
ClipBank::~ClipBank() = default;

bool ClipBank::isMusic(ClipKind kind) {
    return kind == ClipKind::MenuMusic || kind == ClipKind::RadioTrack1 || kind == ClipKind::RadioTrack2 ||
           kind == ClipKind::Jingle;
}

const SoundClip* ClipBank::find(const AudioClip& clip) {
    auto key = std::make_pair(clip.name(), clip.length());
    auto it = m_clips.find(key);
    if (it == m_clips.end()) {
        auto entry = std::make_unique<Entry>();
        entry->clip.id = m_nextId++;
        entry->kind = ClipSynth::kindFor(clip.name());
        entry->clip.music = isMusic(entry->kind);
        // A length of zero or less takes the kind's default, while the key keeps the clip's own
        // length.
        entry->seconds = clip.length() > 0 ? clip.length() : ClipSynth::defaultLength(entry->kind);
        it = m_clips.emplace(std::move(key), std::move(entry)).first;
        Entry& made = *it->second;
        // Exactly 3 seconds is still made at once; 3.5 is left for later.
        if (made.seconds > kLongSeconds)
            makeLater(made);
        else
            finish(made, ClipSynth::make(made.kind, made.seconds));
    }
    Entry& entry = *it->second;
    if (!entry.ready) collect(entry);
    return entry.ready ? &entry.clip : nullptr;
}

void ClipBank::makeWaiting() {
    if (m_waiting.empty()) return;
    Entry& entry = *m_waiting.front();
    m_waiting.pop_front();
    finish(entry, ClipSynth::make(entry.kind, entry.seconds));
}

void ClipBank::makeLater(Entry& entry) {
#if !defined(BUSRIDE_NO_THREADS) || !BUSRIDE_NO_THREADS
    if (m_longClips == LongClips::OnWorker) {
        // The worker gets copies and never touches the entry, so only the calling thread writes to
        // it.
        entry.making = std::async(std::launch::async, [kind = entry.kind, seconds = entry.seconds] {
            return ClipSynth::make(kind, seconds);
        });
        return;
    }
#endif
    m_waiting.push_back(&entry);
}

void ClipBank::collect([[maybe_unused]] Entry& entry) {
#if !defined(BUSRIDE_NO_THREADS) || !BUSRIDE_NO_THREADS
    // A zero wait polls without stalling the frame.
    if (entry.making.valid() && entry.making.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        finish(entry, entry.making.get());
#endif
}

void ClipBank::finish(Entry& entry, std::vector<int16_t> samples) {
    // The samples go in first because the hum's pitch is worked out from their count.
    entry.clip.samples = std::move(samples);
    entry.clip.hum = entry.kind == ClipKind::Engine;
    if (entry.clip.hum)
        entry.clip.humHz = ClipSynth::engineClipHz(entry.clip.samples.size(), entry.clip.sampleRate);
    entry.ready = true;
}

}  // namespace br
