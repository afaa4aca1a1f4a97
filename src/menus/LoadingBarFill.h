#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace br {

class FilledImage;

/// The look of a loading screen's bar: fills `bar` from empty to full over `seconds` of game time
/// each time its object is switched on, so the screen shows it is working while the load is held.
class LoadingBarFill : public Component {
  public:
    Ref<FilledImage> bar;
    /// Game seconds from empty to full: about the loading screen's waits plus the load itself.
    float seconds = 3.6f;

    void onSwitchOn() override;
    void onFrame() override;

  private:
    float m_elapsed = 0;
};

}  // namespace br
