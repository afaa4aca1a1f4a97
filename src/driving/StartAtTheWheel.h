#pragma once

#include "platform/core/Component.h"

namespace br {

/// Skips the walk to the bus: once the gameplay scene has started, the driver gets in at once,
/// as if he had reached the door. For players who want to jump in and for benchmarks and
/// screenshots of the driving view; kept alive, it acts on every gameplay scene start.
class StartAtTheWheel : public Component {
  public:
    /// Also hold the race button, so the bus drives off by itself, and acknowledge the objective.
    bool cruise = false;

    void onFrame() override;

  private:
    const void* m_done = nullptr;
};

}  // namespace br
