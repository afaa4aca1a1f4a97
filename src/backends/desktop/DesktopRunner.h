#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <memory>

#include "platform/Backend.h"
#include "platform/ui/UiAnchor.h"

namespace br {

class DesktopLoop;
class Engine;

/// Runs the game in a desktop window: SDL2 window and input, the OpenGL renderer over the
/// scene's state, sound through SDL2_mixer. Creates the engine's RenderSettings and UiSystem
/// when nobody has, and keeps them for the run.
class DesktopRunner : public Backend {
  public:
    DesktopRunner();
    ~DesktopRunner() override;
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;

    /// Exit code when no window can be opened (no display, no GL): fall back to headless.
    static constexpr int kNoVideo = 3;
    /// Exit code when the picture asked for with `screenshot` could not be saved (the reason is
    /// logged).
    static constexpr int kScreenshotFailed = 1;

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
    /// Frames before this one (counted from 0) are stepped but not drawn: a test that waits through
    /// a long screen, such as the splash, draws only the frames it looks at. 0 draws every frame.
    int64_t drawFrom = 0;
    /// Loads the built-in demo street instead of the current scene.
    bool demo = false;
    /// Real seconds per frame given to the engine; 0 uses the wall clock. Screenshots taken
    /// with `frames`, and runs with `printStats`, use 1/60 so every run shows the same play.
    double fixedStep = 0;
    /// Prints frame-time figures, processor time per frame and peak memory at the end
    /// (benchmarks).
    bool printStats = false;

    /// Texts of the last frame drawn that did not fit their box on one line and were wrapped.
    std::vector<std::string> wrappedTexts;

    // Backend::run() runs the loop: pump events, step, draw, present, until the frames asked for
    // are done or the player quits. It returns the process exit code: 0, kNoVideo when there is
    // no display, or kScreenshotFailed. Screenshots asked for in play (F12) that fail show a toast
    // instead.

    /// Shows `text` in a message window with an OK button and waits for it to close. Returns
    /// false when no window can be shown (no display).
    static bool showMessage(const std::string& title, const std::string& text);

  protected:
    /// A window shows at least one frame: `frames` 0 draws (and saves) the first picture.
    int64_t framesToRun() const override { return frames == 0 ? 1 : frames; }
    int open(Engine& engine) override;
    bool pumpEvents(Engine& engine) override;
    bool waitWhilePaused(Engine& engine) override;
    int restoreContext(Engine& engine) override;
    double frameStep(Engine& engine) override;
    int present(Engine& engine) override;
    void pace(Engine& engine) override;
    void close(Engine& engine, int code) override;

  private:
    std::unique_ptr<DesktopLoop> m_loop;
};

}  // namespace br
