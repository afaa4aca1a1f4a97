/*
 * Builds immutable clip descriptions, clamping a negative length to 0 so that playback code never
 * sees one.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>

namespace br {

AudioClip::AudioClip(std::string name, float lengthSeconds)
    : m_name(std::move(name)), m_length(std::max(lengthSeconds, 0.0f)) {}

std::shared_ptr<const AudioClip> AudioClip::make(std::string name, float lengthSeconds) {
    return std::make_shared<const AudioClip>(std::move(name), lengthSeconds);
}

}  // namespace br
