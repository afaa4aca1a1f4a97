#pragma once

#include <memory>
#include <string>

namespace br {

/// A sound: a name and a length. The game ships no sound files; the backend synthesizes each
/// clip by its name ("horn", "door", "click", ...) and plays it for its length.
class AudioClip {
  public:
    /// `lengthSeconds` below 0 counts as 0.
    AudioClip(std::string name, float lengthSeconds);

    /// A shared clip, as scene fields hold them.
    static std::shared_ptr<const AudioClip> make(std::string name, float lengthSeconds);

    const std::string& name() const { return m_name; }
    /// Length in seconds.
    float length() const { return m_length; }

  private:
    std::string m_name;
    float m_length;
};

/// How scene fields and sources refer to a clip (empty: none).
using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace br
