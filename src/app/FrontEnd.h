#pragma once

#include <optional>
#include <string>

namespace br {

class GameRun;

/// Where a build shows a run beyond the console: the desktop's window. A build without one (the
/// WASI command) hands the app none, and every run is headless there.
class FrontEnd {
  public:
    virtual ~FrontEnd() = default;

    /// Runs `run` in a window as its options ask; returns the exit code, or nothing when there is
    /// no display to open one on.
    virtual std::optional<int> runWindowed(GameRun& run) = 0;
    /// Tells the player `text` where a console is not seen (a message box), before the game stops.
    virtual void showMessage(const std::string& title, const std::string& text) = 0;
};

}  // namespace br
