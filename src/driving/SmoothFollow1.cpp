#include "driving/SmoothFollow1.h"

#include <algorithm>

#include "driving/ChaseFraming.h"

namespace br {

namespace {
// The most the look point turns beyond the target's heading, degrees.
constexpr float kMaxLookTurn = 35.0f;
}  // namespace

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

    // A bus longer or taller than the usual one moves the camera back and up by its framing.
    const ChaseFraming* framing = target->getComponent<ChaseFraming>();
    const float back = (distance + (framing ? framing->extraDistance : 0)) * distanceScale;
    const float up = (height + (framing ? framing->extraHeight : 0)) * distanceScale;

    float wantedHeading = aim.eulerAngles().y;
    float wantedHeight = aimPos.y + up;
    const bool asLeft = m_placedByMe && self.position() == m_placed && self.rotation() == m_placedRotation;
    float heading = asLeft ? m_heading : self.eulerAngles().y;
    float currentHeight = asLeft ? m_freeHeight : self.position().y;

    heading = Mathf::lerpAngle(heading, wantedHeading, rotationDamping * dt);
    currentHeight = Mathf::lerp(currentHeight, wantedHeight, heightDamping * dt);
    if (m_cut) {
        // Swinging round from another view's heading would sweep the camera far round the
        // target, through whatever stands beside it.
        m_cut = false;
        heading = wantedHeading;
        currentHeight = wantedHeight;
        pullIn.reset();
    }

    Vector3 f = Quat::euler(0, heading, 0) * Vec3::forward;
    Vector3 at{aimPos.x - f.x * back, currentHeight, aimPos.z - f.z * back};
    m_freeHeight = currentHeight;
    if (avoidObstacles) at = pullIn.place(engine(), aimPos, at, target.get(), dt);
    self.setPosition(at);
    // Ahead along the target's heading, turned on by as much again as the camera still lags it:
    // in a bend that is where the target is going, on a straight it is the road ahead.
    Vector3 lookPoint = aimPos;
    if (const float lookAhead = framing ? framing->lookAhead : 0; lookAhead > 0) {
        const float lag = std::clamp(Mathf::deltaAngle(heading, wantedHeading), -kMaxLookTurn, kMaxLookTurn);
        lookPoint += Quat::euler(0, wantedHeading + lag, 0) * Vec3::forward * lookAhead;
    }
    self.lookAt(lookPoint);
    m_placed = self.position();
    m_placedRotation = self.rotation();
    m_heading = heading;
    m_placedByMe = true;
}

}  // namespace br
