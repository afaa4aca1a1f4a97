#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

/// Eases a camera in from where another camera stood, the first time it comes on: the driver's
/// on-foot view glides into the bus's follow view when he gets in, instead of cutting. The
/// camera's own controller keeps moving it meanwhile; the blend only draws it from the old pose
/// towards the new, and leaves its controller's state untouched.
///
/// Put it on the camera's object before the component that moves the camera.
class CameraBlend : public Component {
  public:
    /// The camera blended from.
    Ref<SceneObject> from;
    /// Seconds of game time the blend takes.
    float seconds = 1.0f;

    /// No blend this scene: there is no view to come from (the driver starts at the wheel).
    void cancel() { m_done = true; }
    /// Whether a blend is under way.
    bool blending() const { return m_blending; }

    void onSwitchOn() override;
    void onFrame() override;
    void onAfterFrame() override;

  private:
    Vector3 m_fromPosition{0, 0, 0};
    Quaternion m_fromRotation = Quat::identity;
    // The pose the camera's own controller gave it last frame, put back before it moves again.
    Vector3 m_ownPosition{0, 0, 0};
    Quaternion m_ownRotation = Quat::identity;
    float m_elapsed = 0;
    bool m_blending = false;
    bool m_done = false;
};

}  // namespace br
