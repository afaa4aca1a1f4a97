#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace br {

class AudioSource;

/// Footstep sounds bound to a walk animation's events.
class WalkEvent : public Component {
  public:
    Ref<AudioSource> source;
    AudioClipPtr walk_clip;

    /// Plays one footstep over whatever the source already plays.
    void WalkSound();

    BR_METHODS(WalkEvent, WalkSound)
};

}  // namespace br
