#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "backends/headless/HeadlessRunner.h"
#include "content/SceneCatalog.h"
#include "platform/core/Clock.h"
#include "platform/core/DataDir.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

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
    for (size_t i = 0; i < cl->rest.size(); ++i)
        if (cl->rest[i].starts_with("--"))
            br::Log::warning("busride: ignoring unknown option " + cl->rest[i]);

    std::filesystem::path dataDir = cl->dataDir.empty() ? br::defaultDataDir() : cl->dataDir;
    br::EngineConfig config;
    config.settingsFile = dataDir / br::kSettingsFileName;
    config.seed = cl->seed;
    br::Engine engine(config);
    br::registerScenes(engine);
    engine.loadScene(0);

    // Only the headless runner exists so far; it also serves machines without a display.
    br::HeadlessRunner runner;
    runner.frames = cl->frames;
    br::SteadyClock wall;
    return runner.run(engine, cl->realClock ? &wall : nullptr);
}
