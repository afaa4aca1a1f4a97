#pragma once

#include "platform/core/Component.h"

namespace br {

/// The splash's moving road: slides the children of its object (the lane dashes) to the left at
/// `speed`, keeping each one's screen x within [`from`, `from` + `period`): a dash that passes
/// `from` comes back in at the far end, so the road runs on for as long as the splash waits.
class RoadDashes : public Component {
  public:
    /// Screen units a second, at game time.
    float speed = 240;
    /// Where a dash has left the screen on the left, and the length of the repeating road: both
    /// ends must lie off screen by half a dash for the dashes to come and go unseen.
    float from = -80;
    float period = 1440;

    void onFrame() override;
};

}  // namespace br
