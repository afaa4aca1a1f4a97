#pragma once

#include "platform/core/Component.h"

namespace br {

/// How a follow-camera anchor frames its own bus: a longer bus needs the camera farther back and
/// a taller one needs it higher, so the road ahead shows over the roof whatever the bus. Added to
/// the follow and showcase anchors from the bus's size; the follow camera adds these to its own
/// distance and height while it trails that anchor.
class ChaseFraming : public Component {
  public:
    /// Metres added to the follow distance (negative for a bus shorter than the usual 12 m).
    float extraDistance = 0;
    /// Metres added to the follow height.
    float extraHeight = 0;

    /// Sets the framing for a bus of this length and height, metres, against the 12 m, 3.1 m bus
    /// the follow view's 9.2 m and 2.36 m were chosen for.
    void fitBus(float lengthM, float heightM);
};

}  // namespace br
