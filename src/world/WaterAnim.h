#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace br {

class MeshRenderer;

/// Scrolls a water surface's texture along x at a steady speed, on the renderer's own material.
class WaterAnim : public Component {
  public:
    Ref<MeshRenderer> thisRenderer;
    /// Current texture offset; only x changes, and it grows without wrapping.
    Vector2 increment{0, 0};
    /// Offset units per second along x.
    float Speed = 5;

    void onFrame() override;
};

}  // namespace br
