#pragma once

#include "platform/core/Component.h"
#include "platform/core/KeyMap.h"

namespace br {

/// The small label on an on-screen button that names the key working it on a keyboard ("W" on
/// GO). It reads the player's key map each time it shows, so a key changed in the settings shows
/// on the next look; on a phone it stays empty.
class KeyHint : public Component {
  public:
    KeyMap::Action action = KeyMap::Action::Accelerate;

    void onSwitchOn() override;
};

}  // namespace br
