#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace br {

class Image;
class UiText;

/// The speedometer: twenty times a second (game time) it reads the speed of the rigid body on
/// its own object and turns the needle one degree clockwise per km/h and writes the read-out.
class SpeedoMeterWorking : public Component {
  public:
    /// The needle, turned about the screen axis.
    Ref<Image> needleSprite;
    /// Current speed, km/h.
    float kph = 0;
    /// The numeric read-out.
    Ref<UiText> sppedText;
    /// `kph` with the fraction cut off.
    int32_t speed = 0;

    /// Game seconds between readings.
    static constexpr double kInterval = 0.05;

    void onFirstFrame() override;

  private:
    Routine refresh();
};

}  // namespace br
