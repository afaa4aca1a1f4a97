/*
 * Plays the footstep clip once per call, or nothing without a source.
 */
#include "world/WalkEvent.h"

#include "platform/audio/AudioSource.h"

namespace br {

void WalkEvent::WalkSound() {
    if (AudioSource* s = source.get()) s->playOneShot(walk_clip);
}

}  // namespace br
