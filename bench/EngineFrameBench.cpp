// One engine frame with many per-frame components, and with many routines resuming.
#include <benchmark/benchmark.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace {

// Times Engine::frame with a zero time step over a large population of components, so the figures
// show the cost of dispatch and not of game work. Each benchmark builds its own engine, fills it
// with Ticker handlers, Looper routines or both, runs one untimed frame, and then times nothing
// but the frame call. The components do no more than bump a counter, which keeps their own share
// of the time tiny.
struct Ticker : br::Component {
    int ticks = 0;
    void onFrame() override { ++ticks; }
};

struct Looper : br::Component {
    int resumes = 0;
    br::Routine loop() {
        // The loop has no exit: the co_await hands control back on every pass, and without it the
        // first resume would never return to the engine.
        for (;;) {
            ++resumes;
            co_await br::NextFrame{};
        }
    }
};

// 10,000 active components with a per-frame handler only.
void BM_FramePerFrameHandlers(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    br::Engine engine;
    for (int i = 0; i < count; ++i)
        engine.createObject("t").addComponent<Ticker>();
    engine.frame(0.0);  // first-frame handlers out of the way
    for (auto _ : state)
        engine.frame(0.0);
    state.SetItemsProcessed(state.iterations() * count);
    // kIsRate divides the calls by the elapsed seconds and kInvert turns that over into seconds
    // per call: 10,000 calls in a 50 µs frame give 5e-9, or 5 ns.
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FramePerFrameHandlers)->Arg(10000);

// 10,000 routines, each resumed once per frame.
void BM_FrameRoutineResumptions(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    br::Engine engine;
    for (int i = 0; i < count; ++i) {
        auto& l = engine.createObject("r").addComponent<Looper>();
        l.startRoutine(l.loop());
    }
    engine.frame(0.0);
    for (auto _ : state)
        engine.frame(0.0);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameRoutineResumptions)->Arg(10000);

// Both at once, as the benchmark of a busy frame.
void BM_FrameBoth(benchmark::State& state) {
    // The population is fixed here, so no Arg is passed and the result is the time of a whole
    // frame, not a cost per call.
    br::Engine engine;
    for (int i = 0; i < 10000; ++i)
        engine.createObject("t").addComponent<Ticker>();
    for (int i = 0; i < 10000; ++i) {
        auto& l = engine.createObject("r").addComponent<Looper>();
        l.startRoutine(l.loop());
    }
    engine.frame(0.0);
    for (auto _ : state)
        engine.frame(0.0);
}
BENCHMARK(BM_FrameBoth)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
