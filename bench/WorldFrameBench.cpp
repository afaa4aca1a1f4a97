// One headless frame of the gameplay scene with the world at work: pedestrians watching the bus,
// animals, weather, scrolling water and moving props. Per level, and with a crowd on one route to
// show how the cost grows with the number of pedestrians.
#include <benchmark/benchmark.h>

#include "content/GameContent.h"
#include "content/SceneCatalog.h"
#include "content/WorldBuilder.h"
#include "driving/TimerController.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelRules.h"
#include "gameplay/SavedKeys.h"
#include "platform/PlatformServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/physics/Rigidbody.h"
#include "world/WeatherController.h"

namespace {

const br::GameContent* shipped() {
    static const auto content = br::loadGameContent(br::defaultAssetsDir());
    return content.ok() ? &content.value() : nullptr;
}

// Loads `level` and puts the player at the wheel with the rain and the snow falling. The vehicle
// stands still (physics running), so no outcome freezes the game while it is measured.
void runLevel(benchmark::State& state, const br::GameContent& content, int level) {
    br::Log::setEchoLevel(br::LogLevel::Error);
    br::Engine engine;
    br::PlatformServices services(engine);
    engine.settings().setInt(br::SavedKeys::kLevelNo, level);
    br::registerScenes(engine, content);
    engine.loadScene("GamePlay");
    for (int i = 0; i < 2; ++i)
        engine.frame(1.0 / 60);
    br::GameManager& gm = *br::GameManager::instance;
    if (br::isTruckLevel(level)) {
        // Past the opening cut scene, throttle held.
        for (int i = 0; i < 60 * 10; ++i)
            engine.frame(1.0 / 60);
    } else {
        gm.CharacterPlayerObjectsSetter(false);
        gm.EnableBusControls(true);
        gm.CamActive();
        gm.selectedVehicle->getComponent<br::Rigidbody>()->setConstraints(br::RigidbodyConstraints::None);
    }
    // A measured run outlasts any level timer; the timer is not what is measured.
    if (br::SceneObject* levelRoot = gm.LevelsParent->child(static_cast<size_t>(level - 1)))
        if (auto* timer = levelRoot->getComponent<br::TimerController>()) timer->setEnabled(false);
    if (br::SceneObject* controls = engine.find(br::WorldBuilder::kWeatherControlsName))
        if (auto* weather = controls->getComponent<br::WeatherController>()) {
            weather->RainEnabler();
            weather->SnowFallEnabler();
        }
    for (int i = 0; i < 90; ++i)
        engine.frame(1.0 / 60);

    if (engine.time().timeScale != 1.0f) {
        state.SkipWithError("the game is not running");
        return;
    }
    for (auto _ : state)
        engine.frame(1.0 / 60);
    if (engine.time().timeScale != 1.0f) state.SkipWithError("the game stopped while measured");
    state.SetItemsProcessed(state.iterations());
}

void BM_WorldFrameLevel(benchmark::State& state) {
    const br::GameContent* content = shipped();
    if (!content) {
        state.SkipWithError("content did not load");
        return;
    }
    runLevel(state, *content, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_WorldFrameLevel)
    ->DenseRange(1, 10)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Level 2 with `n` pedestrians spread along its one walking path beside the road.
void BM_WorldFramePedestrians(benchmark::State& state) {
    const br::GameContent* content = shipped();
    if (!content) {
        state.SkipWithError("content did not load");
        return;
    }
    br::GameContent crowd = *content;
    br::LevelData& level = crowd.levels[1];
    const br::PedestrianPath walk = level.pedestrians.front();
    level.pedestrians.clear();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        br::PedestrianPath p = walk;
        // Staggered along the path so some stand near the bus and most walk.
        const float t = static_cast<float>(i) / static_cast<float>(std::max(n, 1));
        p.points.front() = walk.points.front() + (walk.points.back() - walk.points.front()) * t;
        level.pedestrians.push_back(p);
    }
    runLevel(state, crowd, 2);
}
BENCHMARK(BM_WorldFramePedestrians)
    ->Arg(0)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
