#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/UiAnchor.h"

namespace br {

class Engine;

/// Runs the game in a desktop window: SDL2 window and input, the OpenGL renderer over the
/// scene's state, sound through SDL2_mixer. Creates the engine's RenderSettings and UiSystem
/// when nobody has, and keeps them for the run.
class DesktopRunner {
  public:
    /// Exit code when no window can be opened (no display, no GL): fall back to headless.
    static constexpr int kNoVideo = 3;
    /// Exit code when the picture asked for with `screenshot` could not be saved (the reason is
    /// logged).
    static constexpr int kScreenshotFailed = 1;

    /// Frames to run; -1 runs until the player quits.
    int64_t frames = -1;
    /// Writes a PNG of the last frame (after `frames` frames) to this file, then exits; a picture
    /// that cannot be saved ends the run with kScreenshotFailed.
    std::filesystem::path screenshot;
    /// Where F12 screenshots go (a "screenshots" folder inside it).
    std::filesystem::path dataDir;
    /// Window size in pixels.
    int width = 1280, height = 720;
    /// Edges of the window kept clear of controls, pixels (a notch or rounded corners; a phone's
    /// platform reports them, the desktop takes them from the command line for testing).
    SafeInsets safeArea;
    bool fullscreen = false;
    /// Frames per second: 30, 60, or 0 for unlimited.
    int fpsCap = 60;
    bool vsync = true;
    /// Asks for an OpenGL ES 3.0 context, as a phone has; otherwise OpenGL 3.3 core is asked for
    /// first and ES 3.0 taken when that cannot be had.
    bool gles = false;
    /// Before this frame (counted from 0) the GL context is thrown away and made again, as a
    /// phone may do to an app in the background; the renderers rebuild their GPU objects from
    /// the art library. -1: never.
    int64_t loseContextAtFrame = -1;
    /// Loads the built-in demo street instead of the current scene.
    bool demo = false;
    /// Real seconds per frame given to the engine; 0 uses the wall clock. Screenshots taken
    /// with `frames` use 1/60 so the picture is the same every run.
    double fixedStep = 0;
    /// Prints frame-time figures and peak memory at the end (benchmarks).
    bool printStats = false;
    /// Called before each frame with the number of frames run so far: scripted input for
    /// benchmarks and picture tests (pressing a button, holding a key).
    std::function<void(Engine&, int64_t)> beforeFrame;

    /// Texts of the last frame drawn that did not fit their box on one line and were wrapped.
    std::vector<std::string> wrappedTexts;

    /// Runs the loop: pump events, step, draw, present, until the frames asked for are done or the
    /// player quits. Returns the process exit code: 0, kNoVideo when there is no display, or
    /// kScreenshotFailed. Screenshots asked for in play (F12) that fail show a toast instead.
    int run(Engine& engine);

    /// Shows `text` in a message window with an OK button and waits for it to close. Returns
    /// false when no window can be shown (no display).
    static bool showMessage(const std::string& title, const std::string& text);
};

}  // namespace br
