#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace br {

class Animator;

/// The cowboy by the herd: settles into his idle animation shortly after the scene starts.
class AnimalAndCowBoy : public Component {
  public:
    Ref<Animator> cowBoyAnim;

    /// Game seconds before the cowboy goes idle.
    static constexpr double kIdleDelay = 5.55;

    void onFirstFrame() override;
    Routine IdleCowBoy();
};

}  // namespace br
