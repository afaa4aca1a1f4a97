#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class Camera;

/// The vehicle's chase camera: after each frame it moves behind its target at `distance`
/// metres and `height` metres above it, turning and climbing with damping, and looks at the
/// target. Runs in game time, so it holds still while the game is paused.
class FollowCamera : public Component {
  public:
    /// What the camera trails (empty: the camera stays where it is).
    SceneObject* target() const { return m_target.get(); }
    void setTarget(SceneObject* target) { m_target = target; }
    /// Horizontal distance behind the target, metres.
    float distance = 8;
    /// Height above the target, metres.
    float height = 3;
    /// How fast the height follows, per second (0: never; about 2 is soft).
    float heightDamping = 2;
    /// How fast the heading follows, per second (0: never; about 3 is soft).
    float rotationDamping = 3;

    /// The camera on this object (its lens: far clipping distance, field of view), or nullptr.
    Camera* camera() const;
    /// Puts the camera at its resting place behind the target at once, without damping.
    void snap();

    void onAfterFrame() override;

  private:
    void follow(float headingFactor, float heightFactor);
    Ref<SceneObject> m_target;
};

}  // namespace br
