/*
 * Carries a run's options over to a DesktopRunner, runs the game on it and hands back its exit
 * code.
 */
#include "app/DesktopFrontEnd.h"

#include "app/GameRun.h"
#include "backends/desktop/DesktopRunner.h"

namespace br {

std::optional<int> DesktopFrontEnd::runWindowed(GameRun& run) {
    const CommandLine& options = run.options();
    DesktopRunner desktop;
    desktop.screenshot = options.screenshot;
    desktop.dataDir = run.dataDir();
    desktop.fullscreen = options.fullscreen;
    desktop.width = options.windowSize[0];
    desktop.height = options.windowSize[1];
    // Left, top, right, bottom; the casts are needed because braces reject narrowing int to float.
    desktop.safeArea = {static_cast<float>(options.safeArea[0]), static_cast<float>(options.safeArea[1]),
                        static_cast<float>(options.safeArea[2]), static_cast<float>(options.safeArea[3])};
    desktop.printStats = options.bench;
    if (options.bench) {
        // Measure what the machine can do, not the frame cap.
        desktop.fpsCap = 0;
        // Waiting for vsync would tie frame times to the display's refresh rate.
        desktop.vsync = false;
    }
    desktop.demo = options.demo;
    desktop.gles = options.gles;
    // Set every field before this: runOn() adds the frame count and input hook, then runs at once.
    const int code = run.runOn(desktop);
    // An empty result keeps "no display" apart from a real exit code.
    if (code == DesktopRunner::kNoVideo) return std::nullopt;
    return code;
}

void DesktopFrontEnd::showMessage(const std::string& title, const std::string& text) {
    DesktopRunner::showMessage(title, text);
}

}  // namespace br
