// One frame of the busiest bus level while every passenger of every stop walks a seat path of the
// held bus: every controller, path movers, animators, physics; no rendering.
#include <benchmark/benchmark.h>

#include "content/GameContent.h"
#include "content/SceneCatalog.h"
#include "driving/LeftJoystickPlayerController.h"
#include "gameplay/EnvironmentInterectorController.h"
#include "gameplay/GameManager.h"
#include "gameplay/SavedKeys.h"
#include "platform/PlatformServices.h"
#include "platform/animation/PathMover.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/physics/Rigidbody.h"

namespace {

// The bus level with the most figures on foot: waiting passengers and pedestrians.
int busiestBusLevel(const br::GameContent& content) {
    // Level 1 is the answer when no bus level has any figures, since the count must exceed zero to
    // replace it.
    int best = 1;
    size_t most = 0;
    for (const br::LevelData& level : content.levels) {
        if (level.kind != br::LevelKind::Bus) continue;
        size_t figures = level.pedestrians.size();
        for (const br::StopData& stop : level.stops)
            figures += stop.waitingPassengers.size();
        // The strict comparison keeps the earlier level on a tie: counts of 5, 8 and 8 pick the
        // second.
        if (figures > most) {
            most = figures;
            best = level.number;
        }
    }
    return best;
}

void BM_BusiestLevelEveryPassengerWalking(benchmark::State& state) {
    br::Log::setEchoLevel(br::LogLevel::Error);
    static const auto content = br::loadGameContent(br::defaultAssetsDir());
    if (!content.ok()) {
        state.SkipWithError("content did not load");
        return;
    }
    const int level = busiestBusLevel(content.value());
    br::Engine engine;
    br::PlatformServices services(engine);
    engine.settings().setInt(br::SavedKeys::kLevelNo, level);
    br::registerScenes(engine, content.value());
    engine.loadScene("GamePlay");
    engine.frame(1.0 / 60);
    engine.frame(1.0 / 60);
    br::GameManager& gm = *br::GameManager::instance;
    br::SceneObject& bus = *gm.selectedVehicle;
    auto* walker = gm.CharacterObj->getComponent<br::LeftJoystickPlayerController>();
    // The drive-in child is looked up on the bus and dereferenced at once, so the selected vehicle
    // must have it.
    walker->getIn(*bus.findChild(br::LeftJoystickPlayerController::kDriveInTag));
    gm.ObjectiveOkBtnClick();
    // A kinematic body is not moved by forces, so the bus holds its place while the figures walk
    // its paths.
    bus.getComponent<br::Rigidbody>()->setKinematic(true);

    // Every waiting figure of the level walks a seat path, back and forth for as long as it runs.
    auto& seats = bus.getComponent<br::EnvironmentInterectorController>()->PassengerPaths;
    // Level numbers start at 1 and children at 0, so level 3 is child 2. If there is no "Stops"
    // child, the loop below is skipped and the walking count stays 0.
    br::SceneObject* stops = gm.LevelsParent->child(static_cast<size_t>(level - 1))->findChild("Stops");
    int walking = 0;
    for (size_t s = 0; stops && s < stops->childCount(); ++s) {
        br::SceneObject* stop = stops->child(s);
        // Every stop is switched on, so the figures of all of them are at work in the same frame.
        stop->setActive(true);
        br::SceneObject* waiting = stop->child(0);
        for (size_t p = 0; waiting && p < waiting->childCount(); ++p) {
            auto* mover = waiting->child(p)->getComponent<br::PathMover>();
            // Children without a PathMover are passed over and neither counted nor given a path.
            if (!mover) continue;
            // Paths are dealt out in turn and shared once they run out: with 4 paths, the sixth
            // figure (walking is 5) gets path 1. The list must not be empty, because its size is
            // the divisor. The mover gets a bare pointer, and the bus's controller keeps its own
            // handle.
            mover->setPath(seats[static_cast<size_t>(walking) % seats.size()].get());
            mover->setEndMode(br::PathEndMode::PingPong);
            mover->setEndMethod("");
            mover->startMove();
            ++walking;
        }
    }
    // Half a second of game time runs untimed, so the start of the walks is not in the figures.
    for (int i = 0; i < 30; ++i)
        engine.frame(1.0 / 60);

    for (auto _ : state)
        engine.frame(1.0 / 60);
    // The level and the number of movers started are reported with the time, since both depend on
    // the content and a change in either changes what the frame cost means.
    state.counters["level"] = level;
    state.counters["walking"] = walking;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BusiestLevelEveryPassengerWalking)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
