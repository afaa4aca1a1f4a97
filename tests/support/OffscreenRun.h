#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "art/Pixmap.h"
#include "backends/desktop/DesktopRunner.h"
#include "backends/desktop/Screenshot.h"

// Desktop runs for the drawing tests and benchmarks: no window pops up, no sound plays, and the
// frames come as fast as they draw. Pictures are kept next to the tests, so a failed run can be
// looked at, and probed for a pixel of a kind near a place.
namespace br::test {

// No window pops up when the tests run by hand; CI sets the same. A variable set already wins.
inline void useOffscreenVideo() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// `frames` frames as fast as they draw: no vertical sync and no frame cap.
inline void runFlatOut(DesktopRunner& runner, int64_t frames) {
    runner.frames = frames;
    runner.vsync = false;
    runner.fpsCap = 0;
}

// As runFlatOut, offscreen unless the environment already names a video driver.
inline void setUpOffscreen(DesktopRunner& runner, int64_t frames) {
    useOffscreenVideo();
    runFlatOut(runner, frames);
}

// Where a test's picture `name` is kept.
inline std::filesystem::path artefact(const std::string& name) {
    return std::filesystem::current_path() / "desktop-screenshots" / (name + ".png");
}

struct Shot {
    int code = -1;
    Pixmap image;
};

// Runs `runner` over `engine` and reads back the picture it saved; a picture of an earlier run
// is removed first, so a run that saved none cannot pass on it.
inline Shot shoot(DesktopRunner& runner, Engine& engine) {
    std::filesystem::remove(runner.screenshot);
    Shot shot;
    shot.code = runner.run(engine);
    if (shot.code == 0) shot.image = Screenshot::readPng(runner.screenshot);
    return shot;
}

// Whether a pixel that `test` accepts lies in the square of `reach` pixels around (x, y), picture
// coordinates from the top-left, probed every `step` pixels: a layout that moves a few pixels
// still passes.
template <class Test>
bool nearPixel(const Pixmap& img, int x, int y, Test test, int reach, int step) {
    for (int dy = -reach; dy <= reach; dy += step)
        for (int dx = -reach; dx <= reach; dx += step) {
            const int px = std::clamp(x + dx, 0, img.width - 1), py = std::clamp(y + dy, 0, img.height - 1);
            if (test(img.get(px, py))) return true;
        }
    return false;
}

}  // namespace br::test
