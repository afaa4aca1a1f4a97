#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class UiText;

/// A message panel of the gameplay scene: types a text out one character per frame, waits, then
/// stops the game until the player presses OK.
class ObjectivePanelController : public Component {
  public:
    /// Game seconds the whole message stays before OK is offered.
    static constexpr double kReadSeconds = 2;

    Ref<UiText> ObjText;
    Ref<SceneObject> ObjPanel;
    /// Its click calls OK.
    Ref<SceneObject> OKButton;
    /// The on-screen button that opens the panel (the gameplay scene's "?"); may be absent.
    Ref<SceneObject> helpButton;
    /// The controller switched on last.
    static inline Ref<ObjectivePanelController> instance;

    /// Shows the panel and types `message` into it. Refused while a panel of the gameplay scene
    /// has frozen play: its wait runs on game time, which stands still, and it would cover that
    /// panel's buttons.
    void ShowObjectivePanel(const std::string& message);
    /// Lets the game run again (unless another panel froze it) and closes the panel.
    void OK();
    /// Closes the panel at once, typing or waiting, without touching the time scale: a panel
    /// that freezes play takes the screen.
    void close();

    void onSwitchOn() override;
    void onFirstFrame() override;

  private:
    Routine MessageWait(std::string message);
};

}  // namespace br
