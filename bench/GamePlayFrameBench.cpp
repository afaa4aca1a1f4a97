// One frame of the gameplay scene on level 1 while driving: every controller, physics, no rendering.
#include <benchmark/benchmark.h>

#include "content/GameContent.h"
#include "content/SceneCatalog.h"
#include "driving/GameControl.h"
#include "gameplay/GameManager.h"
#include "gameplay/SavedKeys.h"
#include "platform/PlatformServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/physics/Rigidbody.h"

namespace {

// Measures a gameplay frame with the bus already moving. The level number is stored and the scenes
// are registered before the scene loads, and two frames run before GameManager::instance is
// dereferenced. The calls on the GameManager and GameControl singletons then set up driving, and a
// further second of game time passes before timing starts.
void BM_GamePlayFrameDriving(benchmark::State& state) {
    br::Log::setEchoLevel(br::LogLevel::Error);
    // Being static, the content loads once, although the library calls this function again for
    // each repetition.
    static const auto content = br::loadGameContent(br::defaultAssetsDir());
    if (!content.ok()) {
        state.SkipWithError("content did not load");
        return;
    }
    br::Engine engine;
    br::PlatformServices services(engine);
    engine.settings().setInt(br::SavedKeys::kLevelNo, 1);
    br::registerScenes(engine, content.value());
    engine.loadScene("GamePlay");
    engine.frame(1.0 / 60);
    engine.frame(1.0 / 60);
    br::GameManager& gm = *br::GameManager::instance;
    gm.CharacterPlayerObjectsSetter(false);
    gm.EnableBusControls(true);
    gm.CamActive();
    gm.selectedVehicle->getComponent<br::Rigidbody>()->setConstraints(br::RigidbodyConstraints::None);
    br::GameControl::instance->RaceButtonPressed();
    for (int i = 0; i < 60; ++i)
        engine.frame(1.0 / 60);  // up to speed

    int64_t frames = 0;
    for (auto _ : state) {
        engine.frame(1.0 / 60);
        // Weave gently so the steering, the wheel model and the camera all work.
        if (++frames % 120 == 0) br::GameControl::instance->RightButtonPressed();
        // The counter has already been advanced above, so a press at frame 120 is released at
        // frame 150: 30 frames of every 120 are steered.
        if (frames % 120 == 30) br::GameControl::instance->RightButtonReleased();
    }
    state.SetItemsProcessed(state.iterations());
}
// Every repetition builds a fresh engine, and only the aggregates over the five are printed.
BENCHMARK(BM_GamePlayFrameDriving)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
