#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class Button;

/// Tells the driver the bus is going backwards: every frame it reads the rigid body on its own
/// object, and while the bus rolls backwards along its own forward axis it shows the "R" mark
/// of the speedometer and lights the reverse button; otherwise the mark is hidden and the
/// button has its own colour. The speedometer's read-out stays the speed, without a sign.
class ReverseIndicator : public Component {
  public:
    /// Shown while reversing (the "R" in the speedometer).
    Ref<SceneObject> mark;
    /// Lit while reversing.
    Ref<Button> button;
    /// The reverse button's colour while lit.
    static constexpr Color kLit{1.0f, 0.72f, 0.12f, 0.95f};
    /// Speed backwards, metres per second, from which the bus counts as reversing; slower is
    /// standing still (a bus settling on its springs rolls a little either way).
    static constexpr float kReverseSpeed = 0.3f;

    bool reversing() const { return m_reversing; }

    void onFrame() override;
    void onSwitchOff() override;

  private:
    void show(bool on);

    bool m_reversing = false;
    bool m_haveColour = false;
    Color m_unlit{1, 1, 1, 1};
};

}  // namespace br
