#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

/// Moves its object in a straight line towards `target`'s current position every frame, at most
/// `time` world units per second of game time, stopping exactly on the target. A moving target
/// is chased. With no target the object stays where it is.
class moveTowards : public Component {
  public:
    /// Where to go.
    Ref<SceneObject> target;
    /// Speed in world units per second (metres per second). Hides Component::time(); reach the
    /// frame time through Component::time().
    float time = 1;

    void onFrame() override;
};

}  // namespace br
