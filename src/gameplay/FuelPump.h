#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace br {

class FilledImage;

/// Fills the fuel gauge while its object (the fuel panel a fuel station shows) is on; the
/// station reads the gauge and lets the bus go once it is full.
class FuelPump : public Component {
  public:
    /// The fuel gauge image.
    Ref<FilledImage> gauge;
    /// Game seconds an empty tank takes to fill.
    float fillSeconds = 5;

    void onFrame() override;
};

}  // namespace br
