// The audio decisions of one frame, and the making of a tune: the frame a build without threads
// gives to it.
#include <benchmark/benchmark.h>

#include <vector>

#include "art/ClipSynth.h"
#include "backends/audio/AudioDirector.h"
#include "backends/audio/AudioOutput.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace {

// Takes every call and plays nothing: the director's own cost.
struct NullOutput final : br::AudioOutput {
    int calls = 0;
    void play(int, const br::SoundClip&, bool, float, float) override { ++calls; }
    void setVolume(int, float) override { ++calls; }
    void setHum(int, float, float) override { ++calls; }
    void pause(int) override { ++calls; }
    void resume(int, float) override { ++calls; }
    void stop(int) override { ++calls; }
};

// A busy street's worth of sources, each looping a clip, with a one-shot now and then.
void BM_DirectorFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    br::Engine engine;
    const char* clips[] = {"engine", "rain", "footsteps", "static"};
    std::vector<br::AudioSource*> sources;
    for (int i = 0; i < count; ++i) {
        br::AudioSource& s = engine.createObject("s").addComponent<br::AudioSource>();
        s.setClip(br::AudioClip::make(clips[i % 4], 1));
        s.setLoop(true);
        s.play();
        sources.push_back(&s);
    }
    const br::AudioClipPtr click = br::AudioClip::make("click", 0.08f);
    br::AudioDirector director(br::ClipBank::LongClips::OnePerFrame);
    NullOutput out;
    int frame = 0;
    for (auto _ : state) {
        sources[static_cast<size_t>(frame++ % count)]->playOneShot(click);
        engine.frame(1.0 / 60);
        director.update(engine, out);
    }
    state.counters["sources"] = count;
}
BENCHMARK(BM_DirectorFrame)->Arg(40)->Unit(benchmark::kMicrosecond);

// One 24-second radio tune: made on a worker where there are threads, else within one frame.
void BM_MakeTune(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(br::ClipSynth::make(br::ClipKind::RadioTrack1, 24));
}
BENCHMARK(BM_MakeTune)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
