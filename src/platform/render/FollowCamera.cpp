/*
 * Trails a target by easing heading and height towards it, then placing the camera and turning it
 * to look. The camera's own transform is the only memory between frames.
 */
#include "platform/render/FollowCamera.h"

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace br {

Camera* FollowCamera::camera() const {
    return object().getComponent<Camera>();
}

void FollowCamera::snap() {
    // Factors of 1 go the whole way to the target's heading and height.
    follow(1, 1);
}

void FollowCamera::onAfterFrame() {
    const float dt = time().deltaTime;
    follow(rotationDamping * dt, heightDamping * dt);
}

void FollowCamera::follow(float headingFactor, float heightFactor) {
    SceneObject* target = m_target.get();
    if (!target) return;
    Transform& self = transform();
    const Vector3 targetPos = target->transform().position();
    const float heading =
        Mathf::lerpAngle(self.eulerAngles().y, target->transform().eulerAngles().y, headingFactor);
    const float y = Mathf::lerp(self.position().y, targetPos.y + height, heightFactor);
    // Only the heading turns this offset, so the target's pitch and roll cannot tilt it.
    const Vector3 behind = Quat::euler(0, heading, 0) * Vec3::forward * distance;
    self.setPosition({targetPos.x - behind.x, y, targetPos.z - behind.z});
    self.lookAt(targetPos);
}

}  // namespace br
