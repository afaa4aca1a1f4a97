#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace br {

/// The desktop's way to open an outbound address: a web address goes to the system's opener
/// ("xdg-open", found on PATH) as one argument of a new process, never through a shell, so the
/// address cannot be read as a command. A store link ("market://") needs a store app the desktop
/// does not have: it is logged and left. Install it as the engine's opener with
/// AppServices::setOpener for the length of a run.
class SystemOpener {
  public:
    SystemOpener() = default;
    /// Reaps the opener processes that have finished (it does not wait for the others).
    ~SystemOpener();
    SystemOpener(const SystemOpener&) = delete;
    SystemOpener& operator=(const SystemOpener&) = delete;

    /// Opens `url`, which AppServices already checked is an openable address.
    void open(const std::string& url);
    /// The program started for web addresses.
    static constexpr const char* kProgram = "xdg-open";

  private:
    void reap();
    std::vector<pid_t> m_children;
};

}  // namespace br
