#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "platform/Backend.h"

namespace br {

/// A backend whose every duty is a stub: each logs "not available on target platform" the first
/// time it is called and does nothing. The clock is a fixed step, so the game runs here as it does
/// headless. A new backend starts as a copy of this folder, filling in one duty at a time.
class TemplateBackend : public Backend {
  public:
    /// Real seconds given to each frame while there is no clock.
    double fixedStep = 1.0 / 60.0;

    /// The duties called so far that are not available (each logged once per run).
    const std::set<std::string>& missing() const { return m_missing; }

  protected:
    /// Opens the window or canvas and the devices, installs the link opener.
    int open(Engine& engine) override;
    /// Reads keys, controllers and pointers into Engine::input() and the UiSystem; reports the
    /// safe area and the app going to the background and back.
    bool pumpEvents(Engine& engine) override;
    /// Makes a lost GPU context again.
    int restoreContext(Engine& engine) override;
    /// The clock.
    double frameStep(Engine& engine) override;
    /// Draws the render state, plays the audio state, shows the picture.
    int present(Engine& engine) override;
    /// Closes what open() opened.
    void close(Engine& engine, int code) override;

  private:
    /// Logs that `duty` is not available, once per run.
    void notAvailable(const char* duty);

    std::set<std::string> m_missing;
};

}  // namespace br
