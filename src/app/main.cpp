#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "backends/desktop/DesktopRunner.h"
#include "backends/headless/HeadlessRunner.h"
#include "content/AutopilotSetup.h"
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

// The autopilot plays the level being opened and prints its progress; headless, the run ends
// with it, in a window a little after it so the result panel can be seen.
br::Autopilot& startAutoplay(br::Engine& engine, const br::GameContent& content, const br::CommandLine& cl) {
    const auto goal =
        cl.autoplayFail == "water" ? br::AutopilotGoal::FailInWater : br::AutopilotGoal::Complete;
    br::Autopilot& pilot = br::AutopilotSetup::create(engine, content, goal);
    pilot.quitAfter = cl.headless ? 0 : 3;
    pilot.onProgress = [](const std::string& line) {
        std::printf("autoplay: %s\n", line.c_str());
        std::fflush(stdout);
    };
    if (!cl.autoplay)
        std::printf("autoplay: a headless start with no --frames plays the level by autopilot\n");
    return pilot;
}

int autoplayExit(const br::Autopilot& pilot) {
    const br::AutopilotResult& r = pilot.result();
    if (!r.finished) {
        std::printf("autoplay: stopped before the end (%d stops served)\n", r.stopsServed());
        return 1;
    }
    std::printf("autoplay: %s after %.1f s of game time\n", r.succeeded ? "done" : "FAILED", r.gameSeconds);
    return r.succeeded ? 0 : 1;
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

    const bool autoplay = cl->autoplayWanted();
    // Jumping straight into a level writes what the menus would have written.
    if (cl->level || cl->bus || autoplay) {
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

    br::Autopilot* pilot = nullptr;
    if (autoplay) pilot = &startAutoplay(engine, content.value(), *cl);

    if (!cl->headless) {
        br::DesktopRunner desktop;
        desktop.frames = cl->frames;
        desktop.screenshot = cl->screenshot;
        desktop.dataDir = dataDir;
        desktop.fullscreen = cl->fullscreen;
        desktop.printStats = cl->bench;
        if (cl->bench) {
            // Measure what the machine can do, not the frame cap.
            desktop.fpsCap = 0;
            desktop.vsync = false;
        }
        desktop.demo = cl->demo;
        int code = desktop.run(engine);
        if (code != br::DesktopRunner::kNoVideo) return pilot ? autoplayExit(*pilot) : code;
        if (!cl->screenshot.empty()) return fail("no display to take the screenshot on");
        br::Log::warning("busride: no display; running headless");
    }

    br::HeadlessRunner runner;
    runner.frames = cl->frames;
    br::SteadyClock wall;
    const double started = wall.now();
    int code = runner.run(engine, cl->realClock ? &wall : nullptr);
    if (!pilot) return code;
    std::printf("autoplay: %.2f s of wall time\n", wall.now() - started);
    return autoplayExit(*pilot);
}
