// Frame rate, frame-time percentiles, peak memory and time to first frame of the desktop
// renderer in the busiest gameplay view (level, weather on, full HUD) at 1280 x 720.
//
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy DesktopFrameBench [--level N] [--frames N] [--demo]
//
// Runs uncapped with vsync off so the figures are the renderer's own.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/desktop/DesktopRunner.h"
#include "backends/input/KeyBindings.h"
#include "content/GameContent.h"
#include "content/SceneCatalog.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "support/OffscreenRun.h"

int main(int argc, char** argv) {
    int level = 1;
    int64_t frames = 900;
    bool demo = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--level" && i + 1 < argc) level = std::atoi(argv[++i]);
        if (a == "--frames" && i + 1 < argc) frames = std::atoll(argv[++i]);
        if (a == "--demo") demo = true;
    }
    br::Log::setEcho(false);

    br::Engine engine;
    static auto content = br::loadGameContent(br::defaultAssetsDir());
    br::DesktopRunner runner;
    br::test::setUpOffscreen(runner, frames);
    runner.printStats = true;
    if (demo || !content.ok()) {
        runner.demo = true;
    } else {
        br::registerScenes(engine, content.value());
        engine.settings().setInt("LevelNo", level);
        engine.loadScene(br::SceneName::kGamePlay);
        // Past the objective panel, with the rain on: the most the gameplay view draws at once.
        runner.beforeFrame = [](br::Engine& e, int64_t n) {
            if (n == 200)
                if (br::Button* ok = br::KeyBindings::findButton(e, "OkBtn")) {
                    br::KeyBindings::press(*ok);
                    br::KeyBindings::release(*ok, true);
                }
            if (n == 210)
                for (const char* name : {"RainObj"})
                    if (br::SceneObject* o = e.activeScene().findRoot("Environment"))
                        if (br::SceneObject* fx = o->findDescendant(name)) fx->setActive(true);
        };
    }
    return runner.run(engine);
}
