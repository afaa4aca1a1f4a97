#pragma once

namespace br {

class Scene;
class SceneObject;
class UiFactory;

/// The gameplay scene's message panel and the help button that opens it with how a level is
/// played; the game stands still until the player presses OK.
class ObjectivePanelBuilder {
  public:
    static void build(Scene& scene, UiFactory& ui, SceneObject* canvas);
    static constexpr const char* kController = "ObjectivePanelController";
    static constexpr const char* kHelpButton = "HelpBtn";
    static constexpr const char* kHelpText =
        "WALK TO THE BUS, DRIVE TO EACH STOP AND PARK IN THE ZONE FACING THE ARROW UNTIL THE BAR FILLS";
};

}  // namespace br
