// How long the menus keep a player waiting, without rendering: from launch to the first frame
// (the start scene's splash) and to the main menu's first frame, and from choosing a level to the
// level's first frame. Wall time is the machine's work; the waits the loading screens hold on
// purpose (splash, interstitial, the load time a device needs) run on the fake clock and are
// reported as the "held_s" counter.
#include <benchmark/benchmark.h>

#include <chrono>

#include "content/GameContent.h"
#include "content/MainMenuScene.h"
#include "content/SceneCatalog.h"
#include "content/StartScene.h"
#include "gameplay/GameManager.h"
#include "menus/LevelSelectionController.h"
#include "menus/MainMenuController.h"
#include "menus/SceneLoader.h"
#include "menus/VehicleSelectionController.h"
#include "platform/PlatformServices.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/FillSchedule.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

namespace {

constexpr double kStep = 1.0 / 60;

const br::GameContent* content(benchmark::State& state) {
    br::Log::setEchoLevel(br::LogLevel::Error);
    static const auto loaded = br::loadGameContent(br::defaultAssetsDir());
    if (!loaded.ok()) {
        state.SkipWithError("content did not load");
        return nullptr;
    }
    return &loaded.value();
}

br::SceneObject* findAnywhere(br::Engine& engine, const char* name) {
    for (const br::Scene* scene : {&engine.activeScene(), &engine.keepAliveScene()})
        for (size_t i = 0; i < scene->rootCount(); ++i) {
            br::SceneObject& root = scene->root(i);
            if (root.name() == name) return &root;
            if (br::SceneObject* found = root.findDescendant(name)) return found;
        }
    return nullptr;
}

bool on(br::Engine& engine, const char* name) {
    br::SceneObject* o = findAnywhere(engine, name);
    return o && o->activeInHierarchy();
}

// Frames until `done`, at most `limit`; the frames run.
template <class Done>
int runUntil(br::Engine& engine, Done done, int limit = 20000) {
    int frames = 0;
    while (!done() && frames < limit) {
        engine.frame(kStep);
        ++frames;
    }
    return frames;
}

// Content read, engine up, start scene built and its first frame run: what a cold start costs
// before the player sees the splash.
void BM_LaunchToFirstFrame(benchmark::State& state) {
    if (!content(state)) return;
    for (auto _ : state) {
        const auto game = br::loadGameContent(br::defaultAssetsDir());
        br::Engine engine;
        br::PlatformServices services(engine);
        br::registerScenes(engine, game.value());
        engine.loadScene(br::SceneIndex::kStart);
        engine.frame(kStep);
        engine.frame(kStep);
        benchmark::DoNotOptimize(engine.time().frameCount);
    }
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond);

// Launch to the main menu's first frame on the online path: the splash, the held load and the
// player's tap as soon as it shows. Arg 0: online, 1: offline.
void BM_LaunchToMainMenu(benchmark::State& state) {
    const bool offline = state.range(0) == 1;
    double held = 0;
    if (!content(state)) return;
    for (auto _ : state) {
        const auto game = br::loadGameContent(br::defaultAssetsDir());
        br::MainMenuController::appOpenStarted = false;
        br::Engine engine;
        br::PlatformServices services(engine);
        br::AdsSdk::ensure(engine).setDefaultSchedule(br::FillSchedule::noFill(0.1));
        engine.app().setNetworkReachable(!offline);
        br::registerScenes(engine, game.value());
        engine.loadScene(br::SceneIndex::kStart);
        runUntil(engine, [&] { return offline || on(engine, br::StartScene::kTapButton); });
        if (!offline) findAnywhere(engine, br::StartScene::kTapButton)->getComponent<br::Button>()->click();
        runUntil(engine, [&] { return engine.activeScene().name() == br::SceneName::kMainMenu; });
        engine.frame(kStep);  // the menu's first frame
        held = engine.time().realTime;
    }
    state.counters["held_s"] = held;
}
BENCHMARK(BM_LaunchToMainMenu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// From "play level" on the level selection to the level's first frame: the loading screen's banner,
// interstitial request and held load, then the tap as soon as it shows. The "tap" figure is the
// part after the tap alone: the gameplay scene built and its first frame run.
void BM_PlayLevelToFirstGameplayFrame(benchmark::State& state) {
    double held = 0;
    double afterTap = 0;
    int64_t runs = 0;
    const br::GameContent* game = content(state);
    if (!game) return;
    for (auto _ : state) {
        br::Engine engine;
        br::PlatformServices services(engine);
        br::AdsSdk::ensure(engine).setDefaultSchedule(br::FillSchedule::noFill(0.1));
        br::registerScenes(engine, *game);
        engine.loadScene(br::SceneIndex::kMainMenu);
        runUntil(engine, [&] { return on(engine, br::MainMenuScene::kMainPanel); });
        br::MainMenuController::instance->BtnAction("play");
        engine.frame(kStep);
        findAnywhere(engine, br::MainMenuScene::kGaragePanel)
            ->getComponent<br::VehicleSelectionController>()
            ->BtnActions("select");
        engine.frame(kStep);
        br::LevelSelectionController& levels = *findAnywhere(engine, br::MainMenuScene::kLevelPanel)
                                                    ->getComponent<br::LevelSelectionController>();
        const double chosen = engine.time().realTime;

        const auto start = std::chrono::steady_clock::now();
        levels.SelectLevel(1);
        runUntil(engine, [&] { return on(engine, br::MainMenuScene::kTapButton); });
        const auto tapStart = std::chrono::steady_clock::now();
        findAnywhere(engine, br::MainMenuScene::kTapButton)->getComponent<br::Button>()->click();
        engine.frame(kStep);  // the gameplay scene comes in at the end of this frame
        engine.frame(kStep);  // its first frame
        const auto end = std::chrono::steady_clock::now();
        afterTap += std::chrono::duration<double>(end - tapStart).count();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        ++runs;
        held = engine.time().realTime - chosen;
        if (!br::GameManager::instance) {
            state.SkipWithError("the gameplay scene did not come in");
            return;
        }
    }
    state.counters["held_s"] = held;
    state.counters["tap_to_first_frame_ms"] = runs ? afterTap / static_cast<double>(runs) * 1000 : 0;
}
BENCHMARK(BM_PlayLevelToFirstGameplayFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
