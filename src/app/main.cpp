#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "backends/desktop/DesktopRunner.h"
#include "backends/headless/HeadlessRunner.h"
#include "content/GameContent.h"
#include "content/SceneCatalog.h"
#include "driving/StartAtTheWheel.h"
#include "gameplay/SaveFailureToast.h"
#include "gameplay/SavedKeys.h"
#include "platform/PlatformServices.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/FillSchedule.h"
#include "platform/core/Clock.h"
#include "platform/core/DataDir.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "busride: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto cl = br::CommandLine::parse(argc, argv, error);
    if (!cl) {
        std::fprintf(stderr, "busride: %s\n%s", error.c_str(), br::CommandLine::usage());
        return 2;
    }
    if (cl->help) {
        std::fputs(br::CommandLine::usage(), stdout);
        return 0;
    }
    if (cl->verbose) br::Log::setEchoLevel(br::LogLevel::Debug);
    std::optional<br::FillSchedule> ads;
    if (!cl->ads.empty() && !(ads = br::parseAdsOption(cl->ads, error))) return fail(error);

    // The game never starts on half-read content.
    auto content = br::loadGameContent(br::defaultAssetsDir());
    if (!content.ok()) return fail("the game's data files are damaged:\n" + content.errorText());
    if (cl->bus && *cl->bus >= static_cast<int>(content.value().fleet.buses.size()))
        return fail("--bus " + std::to_string(*cl->bus) + " is not in the garage (buses 0 to " +
                    std::to_string(content.value().fleet.buses.size() - 1) + ")");

    std::filesystem::path dataDir = cl->dataDir.empty() ? br::defaultDataDir() : cl->dataDir;
    br::EngineConfig config;
    config.settingsFile = dataDir / br::kSettingsFileName;
    config.seed = cl->seed;
    br::Engine engine(config);
    br::PlatformServices services(engine);
    br::SaveFailureToast::watch(engine);
    if (ads) br::AdsSdk::ensure(engine).setDefaultSchedule(*ads);
    br::registerScenes(engine, content.value());

    // Jumping straight into a level writes what the menus would have written.
    if (cl->level || cl->bus) {
        if (cl->level) engine.settings().setInt(br::SavedKeys::kLevelNo, *cl->level);
        if (cl->bus) engine.settings().setInt(br::SavedKeys::kSelectedBus, *cl->bus);
        engine.loadScene(br::SceneName::kGamePlay);
    } else if (engine.hasScene(br::SceneName::kMainMenu)) {
        engine.loadScene(br::SceneIndex::kStart);
    } else {
        // No menus yet: go straight to the level the save says.
        engine.loadScene(br::SceneName::kGamePlay);
    }

    if (cl->drive) {
        br::SceneObject& quick = engine.createObject("StartAtTheWheel");
        quick.addComponent<br::StartAtTheWheel>().cruise = cl->cruise;
        engine.keepAlive(quick);
    }

    if (!cl->headless) {
        br::DesktopRunner desktop;
        desktop.frames = cl->frames;
        desktop.screenshot = cl->screenshot;
        desktop.dataDir = dataDir;
        desktop.fullscreen = cl->fullscreen;
        desktop.width = cl->windowSize[0];
        desktop.height = cl->windowSize[1];
        desktop.safeArea = {static_cast<float>(cl->safeArea[0]), static_cast<float>(cl->safeArea[1]),
                            static_cast<float>(cl->safeArea[2]), static_cast<float>(cl->safeArea[3])};
        desktop.printStats = cl->bench;
        if (cl->bench) {
            // Measure what the machine can do, not the frame cap.
            desktop.fpsCap = 0;
            desktop.vsync = false;
        }
        desktop.demo = cl->demo;
        int code = desktop.run(engine);
        if (code != br::DesktopRunner::kNoVideo) return code;
        if (!cl->screenshot.empty()) return fail("no display to take the screenshot on");
        br::Log::warning("busride: no display; running headless");
    }

    br::HeadlessRunner runner;
    runner.frames = cl->frames;
    br::SteadyClock wall;
    return runner.run(engine, cl->realClock ? &wall : nullptr);
}
