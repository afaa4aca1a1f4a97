#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

/// Shows the walking driver where to get in: an arrow that hangs over the bus door, turning and
/// bobbing so it catches the eye from anywhere nearby, over an outline on the ground around the
/// entry. It lives under the entry trigger, so it goes when the driver gets in.
class DoorMarker : public Component {
  public:
    /// The arrow that turns and bobs.
    Ref<SceneObject> arrow;
    /// Height of the arrow's middle above the marker, metres.
    float hoverHeight = 3.0f;
    /// Up and down travel, metres, and bobs per second.
    float bob = 0.25f;
    float bobsPerSecond = 0.8f;
    /// Turning speed, degrees per second.
    float turnSpeed = 90;

    void onFrame() override;
};

}  // namespace br
