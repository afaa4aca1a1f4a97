#pragma once

namespace br {

class Scene;
class SceneObject;
class UiFactory;
struct GameContent;

/// Builds the route guide of the gameplay scene: its HUD (arrow, distance, route map) inside the
/// driving HUD, each level's route targets in driving order and its map, and the guide's on/off
/// switch on the pause panel.
class GuideBuilder {
  public:
    /// `levelsParent` holds the "Level<N>" roots; `drivingHud` is shown only while driving;
    /// `pausePanel` gets the switch (none when null).
    static void build(Scene& scene, UiFactory& ui, const GameContent& content, SceneObject& levelsParent,
                      SceneObject& drivingHud, SceneObject* pausePanel);
};

}  // namespace br
