#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace br {

class AudioSource;

/// Sits on a panel that carries its own music or jingle: each time the panel is switched on it
/// plays that sound from the beginning, only while music is switched on in the settings. It never
/// stops a sound. The source must not play by itself when switched on.
class PanelSoundCheck : public Component {
    /// The audio source on this object, taken each time it is switched on.
    Ref<AudioSource> thisSource;

  public:
    void onSwitchOn() override;
};

}  // namespace br
