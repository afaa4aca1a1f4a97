/*
 * Turns the command line into one finished run and an exit code. Options, input script, game
 * content and the data folder are checked in that order, and a failure at any of them ends the
 * program before a GameRun exists. The run then goes to the front end's window, or to the headless
 * loop when a window is not wanted or cannot be had. Either way, its result passes through
 * GameRun::finish.
 */
#include "app/AppMain.h"

#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/FrontEnd.h"
#include "app/GameRun.h"
#include "content/GameContent.h"
#include "platform/ads/FillSchedule.h"
#include "platform/core/DataDir.h"
#include "platform/core/DataDirLock.h"
#include "platform/core/Log.h"
#include "platform/replay/InputScript.h"

namespace br {
namespace {

// Returns the exit code as well as printing, so a caller can report and leave in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "busride: %s\n", message.c_str());
    return 2;
}

}  // namespace

int appMain(int argc, char** argv, FrontEnd* frontEnd, Storage& storage) {
    std::string error;
    auto cl = CommandLine::parse(argc, argv, error);
    if (!cl) {
        std::fprintf(stderr, "busride: %s\n%s", error.c_str(), CommandLine::usage());
        return 2;
    }
    if (cl->help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }
    // Set before the remaining steps so that their debug lines are echoed too.
    if (cl->verbose) Log::setEchoLevel(LogLevel::Debug);
    // Only the verdict is used here: a bad mode is refused before any content is loaded.
    if (!cl->ads.empty() && !parseAdsOption(cl->ads, error)) return fail(error);
    // A script with a bad line is refused before anything runs.
    std::vector<InputEvent> script;
    if (!cl->input.empty()) {
        InputScriptResult parsed = loadInputScript(cl->input);
        if (!parsed.ok()) return fail("the input script cannot be played:\n" + parsed.errorText());
        script = std::move(parsed.events);
    }

    // The game never starts on half-read content.
    auto content = loadGameContent(defaultAssetsDir(), storage);
    if (!content.ok()) return fail("the game's data files are damaged:\n" + content.errorText());
    // The parser can only refuse negative numbers; the upper bound needs the loaded fleet. With
    // five buses, 4 passes and 5 is refused.
    if (cl->bus && *cl->bus >= static_cast<int>(content.value().fleet.buses.size()))
        return fail("--bus " + std::to_string(*cl->bus) + " is not in the garage (buses 0 to " +
                    std::to_string(content.value().fleet.buses.size() - 1) + ")");

    const std::filesystem::path dataDir = cl->dataDir.empty() ? defaultDataDir() : cl->dataDir;
    // A second copy on the same folder would write its progress over the first one's: it stops
    // before it reads or writes anything there.
    const DataDirLock lock(dataDir);
    if (lock.takenByAnother()) {
        const std::string message = "the game is already running (its data folder " + dataDir.string() +
                                    " is in use); close the other copy first";
        if (!cl->headless && frontEnd)
            frontEnd->showMessage("Busride is already running", "Busride " + message + ".");
        return fail(message);
    }
    // A lock that is neither held nor taken by another copy does not stop the game.
    if (!lock.held()) Log::warning("busride: " + lock.problem() + "; a second copy would not be noticed");

    // Declared after the lock, so it is destroyed first and the folder stays claimed for the whole
    // run.
    GameRun run(*cl, content.value(), dataDir, &storage);
    run.setScript(std::move(script));

    if (!cl->headless) {
        // An empty result from runWindowed means no window could be opened, and control falls
        // through to the headless run below.
        if (frontEnd)
            if (const std::optional<int> code = frontEnd->runWindowed(run)) return run.finish(*code);
        // A screenshot needs a window, so this request fails rather than running headless without
        // producing the file.
        if (!cl->screenshot.empty())
            return fail(frontEnd ? "no display to take the screenshot on"
                                 : "the desktop is not in this build: no screenshot can be taken");
        Log::warning(frontEnd ? "busride: no display; running headless"
                              : "busride: the desktop is not in this build; running headless");
    }
    return run.finish(run.runHeadless());
}

}  // namespace br
