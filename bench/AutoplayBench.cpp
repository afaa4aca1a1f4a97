// Wall time of one autoplay of level 1, headless: the walk to the bus, the whole route, every stop.
// Reports the game seconds played and how many times faster than real time the run went.
#include <benchmark/benchmark.h>

#include "autoplay/AutopilotSetup.h"
#include "content/GameContent.h"
#include "content/SceneCatalog.h"
#include "gameplay/SavedKeys.h"
#include "platform/PlatformServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SettingsStore.h"

namespace {

void BM_AutoplayLevel1(benchmark::State& state) {
    br::Log::setEchoLevel(br::LogLevel::Error);
    static const auto content = br::loadGameContent(br::defaultAssetsDir());
    if (!content.ok()) {
        state.SkipWithError("content did not load");
        return;
    }
    double gameSeconds = 0;
    int stops = 0;
    for (auto _ : state) {
        br::Engine engine;
        br::PlatformServices services(engine);
        br::registerScenes(engine, content.value());
        engine.settings().setInt(br::SavedKeys::kLevelNo, 1);
        engine.loadScene(br::SceneName::kGamePlay);
        br::Autopilot& pilot =
            br::AutopilotSetup::create(engine, content.value(), br::AutopilotGoal::Complete);
        pilot.onProgress = [](const std::string&) {};
        for (int frame = 0; frame < 60 * 1200 && !pilot.finished(); ++frame)
            engine.frame(1.0 / 60);
        gameSeconds = pilot.result().gameSeconds;
        stops = pilot.result().stopsServed();
        if (!pilot.result().succeeded) state.SkipWithError(pilot.result().reason.c_str());
    }
    state.counters["game_s"] = gameSeconds;
    state.counters["stops_served"] = stops;
    // Game seconds per wall second: the speed-up over playing it in real time.
    state.counters["x_realtime"] = benchmark::Counter(gameSeconds * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayLevel1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
