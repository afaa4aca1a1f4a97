#pragma once

#include "platform/core/Component.h"

namespace br {

class Camera;

/// Marks the camera of a cut-scene rig: while its object is on (and this is enabled), the
/// camera on the same object shows the view, whatever the priorities of the other cameras.
class CinematicCamera : public Component {
  public:
    /// The camera on this object, or nullptr.
    Camera* camera() const;

    /// Lists itself with the render settings while on.
    void onSwitchOn() override;
    void onSwitchOff() override;
};

}  // namespace br
