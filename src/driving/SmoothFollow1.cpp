#include "driving/SmoothFollow1.h"

namespace br {

void SmoothFollow1::onFrame() {
    if (!target) return;
    if (cameraSwitch) {
        cameraSwitch = false;
        // With no alternatives the request is dropped and the camera holds still this frame.
        if (cameraSwitchView.empty()) return;
        ++Switch;
        if (Switch > static_cast<int>(cameraSwitchView.size()) - 1) Switch = 0;
        target = cameraSwitchView[static_cast<size_t>(Switch)];
        if (!target) return;
    }

    Transform& self = transform();
    const Transform& aim = target->transform();
    const Vector3 aimPos = aim.position();
    const float dt = time().deltaTime;

    float wantedHeading = aim.eulerAngles().y;
    float wantedHeight = aimPos.y + height;
    float heading = self.eulerAngles().y;
    float currentHeight = self.position().y;

    heading = Mathf::lerpAngle(heading, wantedHeading, rotationDamping * dt);
    currentHeight = Mathf::lerp(currentHeight, wantedHeight, heightDamping * dt);

    Vector3 f = Quat::euler(0, heading, 0) * Vec3::forward;
    self.setPosition({aimPos.x - f.x * distance, currentHeight, aimPos.z - f.z * distance});
    self.lookAt(aimPos);
}

}  // namespace br
