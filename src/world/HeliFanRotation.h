#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

/// Spins a rotor (a helicopter's blades, a windmill's sails) about one of its local axes.
class HeliFanRotation : public Component {
  public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    /// The spinning part; its own object, taken when it starts.
    Ref<SceneObject> Body;
    /// Degrees per second.
    float Speed = 10000;
    /// Accumulated angle in degrees, never wrapped.
    float rot = 0;
    /// Kept for the scene; the spin does not read it.
    bool IsSlowing = false;
    Axis HeliAxisToRotate = Axis::X;

    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace br
