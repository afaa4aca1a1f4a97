#pragma once

namespace br {

/// The engine's view of the physics world: advanced once per fixed step, after the
/// physics-step handlers. It delivers trigger and contact callbacks after each step.
class PhysicsStepper {
  public:
    virtual ~PhysicsStepper() = default;
    /// Advances the simulation by `dt` seconds of game time and dispatches its events.
    virtual void step(float dt) = 0;
};

}  // namespace br
