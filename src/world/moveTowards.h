#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

/// Glides its object in a straight line towards a target at constant speed, chasing the
/// target's current position each frame and stopping exactly on it.
class moveTowards : public Component {
  public:
    Ref<SceneObject> target;
    /// Speed in metres per second.
    float time = 1;

    void onFrame() override;

    /// `from` moved towards `to` by at most `maxStep` metres, never past it.
    static Vector3 step(const Vector3& from, const Vector3& to, float maxStep);
};

}  // namespace br
