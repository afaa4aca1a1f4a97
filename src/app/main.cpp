#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "backends/desktop/DesktopRunner.h"
#include "content/GameContent.h"
#include "platform/ads/FillSchedule.h"
#include "platform/core/DataDir.h"
#include "platform/core/DataDirLock.h"
#include "platform/core/Log.h"
#include "platform/replay/InputScript.h"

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
    if (!cl->ads.empty() && !br::parseAdsOption(cl->ads, error)) return fail(error);
    // A script with a bad line is refused before anything runs.
    std::vector<br::InputEvent> script;
    if (!cl->input.empty()) {
        br::InputScriptResult parsed = br::loadInputScript(cl->input);
        if (!parsed.ok()) return fail("the input script cannot be played:\n" + parsed.errorText());
        script = std::move(parsed.events);
    }

    // The game never starts on half-read content.
    auto content = br::loadGameContent(br::defaultAssetsDir());
    if (!content.ok()) return fail("the game's data files are damaged:\n" + content.errorText());
    if (cl->bus && *cl->bus >= static_cast<int>(content.value().fleet.buses.size()))
        return fail("--bus " + std::to_string(*cl->bus) + " is not in the garage (buses 0 to " +
                    std::to_string(content.value().fleet.buses.size() - 1) + ")");

    const std::filesystem::path dataDir = cl->dataDir.empty() ? br::defaultDataDir() : cl->dataDir;
    // A second copy on the same folder would write its progress over the first one's: it stops
    // before it reads or writes anything there.
    const br::DataDirLock lock(dataDir);
    if (lock.takenByAnother()) {
        const std::string message = "the game is already running (its data folder " + dataDir.string() +
                                    " is in use); close the other copy first";
        if (!cl->headless)
            br::DesktopRunner::showMessage("Busride is already running", "Busride " + message + ".");
        return fail(message);
    }
    if (!lock.held()) br::Log::warning("busride: " + lock.problem() + "; a second copy would not be noticed");

    br::GameRun run(*cl, content.value(), dataDir);
    run.setScript(std::move(script));

    if (!cl->headless) {
        const int code = run.runDesktop();
        if (code != br::DesktopRunner::kNoVideo) return run.finish(code);
        if (!cl->screenshot.empty()) return fail("no display to take the screenshot on");
        br::Log::warning("busride: no display; running headless");
    }
    return run.finish(run.runHeadless());
}
