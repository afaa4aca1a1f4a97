#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class UiText;

/// The level countdown: shows the seconds left as minutes:seconds while counting, hides itself
/// once the time has run out. Running out is shown, not punished: the level goes on.
class TimerController : public Component {
  public:
    /// The minutes:seconds label.
    Ref<UiText> TimerText;
    /// The timer panel, shown while counting.
    Ref<SceneObject> TimerObject;
    /// This level has a timer.
    bool isTime = false;
    /// Seconds left (game time).
    float time = 10;
    /// While this panel is up (the level's objective) the countdown stands still.
    Ref<SceneObject> holdWhileShown;
    int32_t minutes = 0;
    int32_t seconds = 0;

    static inline Ref<TimerController> instance;

    /// "MM:SS" with at least two digits each; minutes are not capped.
    static std::string format(int32_t minutes, int32_t seconds);
    /// The label for `secondsLeft`: the whole time is rounded to the second (halves to even)
    /// before it is split, so 59.7 s reads "01:00" and the seconds never read 60.
    static std::string label(float secondsLeft);

    void onSwitchOn() override { instance = this; }
    void onFrame() override;
};

}  // namespace br
