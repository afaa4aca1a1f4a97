#pragma once

#include <vector>

#include "driving/CameraPullIn.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

/// The follow camera: each frame it moves behind its target with damped heading and height,
/// then looks at the target.
class SmoothFollow1 : public Component {
  public:
    /// What the camera trails.
    Ref<SceneObject> target;
    /// Horizontal distance behind the target, metres.
    float distance = 15;
    /// Height above the target, metres.
    float height = 5;
    /// Scales the distance and height together, framing included (the player's camera distance:
    /// 0.8 to 1.3, 1 the usual view).
    float distanceScale = 1;
    /// Height smoothing, per second.
    float heightDamping = 3;
    /// Heading smoothing, per second.
    float rotationDamping = 3;
    /// Request to step to the next entry of `cameraSwitchView`.
    bool cameraSwitch = false;
    /// Not used by the logic; the vehicle this camera belongs to.
    Ref<SceneObject> vehicle;
    /// Alternative targets cycled by CamBtn.
    std::vector<Ref<SceneObject>> cameraSwitchView;
    /// Index of the current alternative target.
    int Switch = 0;

    /// Keeps the camera out of walls, gates and trees between it and the target (off unless the
    /// scene turns it on).
    bool avoidObstacles = false;
    CameraPullIn pullIn;

    /// Asks for the next alternative target (bound to a button).
    void CamBtn() { cameraSwitch = true; }
    /// Takes the next frame's place at once, behind the target at its height, instead of easing
    /// there from wherever the camera was (a cut from another view).
    void cut() { m_cut = true; }

    void onFrame() override;

  private:
    // Where the camera was put and the height it would have had if nothing stood in the way: a
    // camera pulled in keeps damping its height from that, not from where it was pushed to.
    Vector3 m_placed{0, 0, 0};
    Quaternion m_placedRotation = Quat::identity;
    float m_freeHeight = 0;
    // The damped heading: a camera that looks ahead of its target no longer faces along it.
    float m_heading = 0;
    bool m_placedByMe = false;
    bool m_cut = false;
};

}  // namespace br
