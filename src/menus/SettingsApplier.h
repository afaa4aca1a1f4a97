#pragma once

#include "platform/core/Component.h"

namespace br {

/// Puts the player's stored graphics quality and volumes in force when its scene starts, before
/// anything is drawn or heard.
class SettingsApplier : public Component {
  public:
    void onWake() override;
};

}  // namespace br
