#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class Animator;

/// Swings a doorway's leaves open and shut with its door animator's "isOpen" (the Animator on the
/// same object, which the game sets): each leaf's hinge turns about the vertical from shut to its
/// own open angle, easing in and out, over `secondsToOpen` of game time.
class BusDoors : public Component {
  public:
    struct Leaf {
        /// The object the leaf hangs from, at its hinge; it turns, the leaf goes with it.
        Ref<SceneObject> hinge;
        /// Its turn when fully open, degrees about the vertical (positive turns +Z towards +X).
        float openYaw = 0;
    };
    std::vector<Leaf> leaves;
    /// Game seconds from shut to open (and back).
    float secondsToOpen = 0.8f;

    /// How far open, 0 shut … 1 open, before the easing.
    float openAmount() const { return m_open; }

    void onWake() override;
    void onFrame() override;

  private:
    bool wantsOpen() const;
    void pose();

    Ref<Animator> m_animator;
    float m_open = 0;
};

}  // namespace br
