#pragma once

#include <cstdint>
#include <functional>

namespace br {

class Engine;

/// What a backend owes the engine, and the one loop every backend runs.
///
/// run() opens the backend, then for each frame: reads the events waiting (input, focus, the
/// screen's size), lets a paused app wait, restores a lost GPU context, calls `beforeFrame`,
/// steps the engine by the backend's clock, presents what the frame left in the render and audio
/// state, and paces the loop; at the end it closes the backend. A backend fills in the duties
/// below; the template backend (backends/template/) is every duty as a stub, where a new backend
/// starts.
///
/// Beside the loop a backend also provides, while it is open:
/// - input: the keyboard and controller state in Engine::input(), pointer presses, moves and
///   releases with their ids given to the UiSystem, and the safe area of the screen;
/// - background and foreground: Engine::setAppInBackground when the app loses or regains the
///   screen (a full-screen ad that holds the focus gives it back itself);
/// - opening links: an opener installed with AppServices::setOpener, removed at close;
/// - storage: where settings are kept and pictures written (Storage), when the machine has no
///   POSIX file system.
class Backend {
  public:
    /// Called before each frame with the number of frames run so far: scripted or random input,
    /// test steps (pressing a button, holding a key).
    using BeforeFrame = std::function<void(Engine&, int64_t frame)>;

    virtual ~Backend() = default;

    /// Frames to run; -1 runs until the player or the game quits.
    int64_t frames = -1;
    BeforeFrame beforeFrame;

    /// Runs the loop until the frames asked for are done or the game quits. Returns the process
    /// exit code: 0, or the code of the duty that failed.
    int run(Engine& engine);

    /// The same loop a frame at a time, for a host that calls back once per frame (a browser's
    /// animation frames) instead of letting a loop block: start() opens the backend, each step()
    /// runs one pass of the loop. Both return kRunning while the run goes on, else the exit code
    /// run() would have returned, the backend closed.
    static constexpr int kRunning = -1;
    int start(Engine& engine);
    int step(Engine& engine);

  protected:
    /// Frames run so far in this run.
    int64_t framesRun() const { return m_framesRun; }
    /// Whether the frames asked for are done.
    bool lastFrame() const {
        const int64_t wanted = framesToRun();
        return wanted >= 0 && m_framesRun >= wanted;
    }
    /// The frames this backend runs when `frames` are asked for (-1: no end).
    virtual int64_t framesToRun() const { return frames; }

    /// Opens the window and devices and installs the opener; an exit code other than 0 ends the
    /// run at once (no display, no device).
    virtual int open(Engine& engine) = 0;
    /// Reads the events waiting into the engine's input and the UI; false once the player quits.
    virtual bool pumpEvents(Engine& engine) = 0;
    /// True while the app is paused in the background (minimised): the loop skips the frame.
    virtual bool waitWhilePaused(Engine&) { return false; }
    /// Before a frame: makes a lost GPU context again; an exit code other than 0 ends the run.
    virtual int restoreContext(Engine&) { return 0; }
    /// The clock: the real seconds of the coming frame.
    virtual double frameStep(Engine& engine) = 0;
    /// After a frame: draws the render state, plays the audio state, shows the picture; an exit
    /// code other than 0 ends the run.
    virtual int present(Engine& engine) = 0;
    /// Waits out the rest of the frame (not after the last one).
    virtual void pace(Engine&) {}
    /// Ends the run: closes what open() opened. `code` is the exit code the run ends with.
    virtual void close(Engine&, int /*code*/) {}

  private:
    /// Closes the backend with `code` and returns it.
    int end(Engine& engine, int code);

    int64_t m_framesRun = 0;
    /// Whether the last step() ran a frame (not skipped while paused).
    bool m_frameRan = false;
};

}  // namespace br
