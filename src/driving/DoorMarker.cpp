#include "driving/DoorMarker.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace br {

void DoorMarker::onFrame() {
    if (!arrow) return;
    const float t = static_cast<float>(time().gameTime);
    const float lift = hoverHeight + bob * std::sin(2 * Mathf::kPi * bobsPerSecond * t);
    Transform& a = arrow->transform();
    a.setLocalPosition({0, lift, 0});
    // Pointing down (its +Z turned to -Y) and turning about the vertical.
    a.setLocalRotation(Quat::euler(0, Mathf::repeat(turnSpeed * t, 360), 0) * Quat::euler(90, 0, 0));
}

}  // namespace br
