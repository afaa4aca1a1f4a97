#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class Image;
class Toggle;
class UiText;

/// Shows the driver the way: an arrow that points from the bus to the next checkpoint or stop,
/// with the distance in metres, and a small top-down map of the route with the bus and the next
/// stop on it. The player can turn it off from the pause panel; the choice is saved.
///
/// Each level lists its route targets in driving order. A target is done once it has switched off
/// (a checkpoint when passed, a stop's zone when served) or once the bus has been within its reach
/// radius (a gate, which stays); the guide shows the first target not done.
class RouteGuide : public Component {
  public:
    /// Settings key of the on/off choice: 1 shown (the default), 0 hidden.
    static constexpr const char* kShownKey = "RouteGuide";

    /// One level's route, as the scene laid it out.
    struct Level {
        /// The level's root object; its route is guided while it is switched on.
        Ref<SceneObject> root;
        /// Checkpoints, gates and stop zones in driving order, with the distance at which each
        /// counts as reached, metres (0: only switching off counts).
        std::vector<Ref<SceneObject>> targets;
        std::vector<float> reachRadius;
        /// The road's way at each target (unit, on the ground); a checkpoint the bus is this far
        /// past along it is missed. Empty or zero: the target's own forward.
        std::vector<Vector3> roadHeading;
        /// The level's route drawn on the map (switched on with the level).
        Ref<SceneObject> mapRoute;
        /// Maps world XZ to the map's reference screen units: screen = mapOrigin + (x, z) * mapScale.
        Vector2 mapOrigin{0, 0};
        float mapScale = 1;
    };

    std::vector<Level> levels;
    /// What is guided; when unset, the bus the game manager has selected.
    Ref<SceneObject> bus;
    /// The guide's HUD (arrow, distance, map); switched off when the player turns the guide off.
    Ref<SceneObject> hud;
    Ref<Image> arrow;
    Ref<UiText> distanceText;
    Ref<Image> busDot;
    Ref<Image> targetDot;
    /// The on/off switch; it shows the saved choice.
    Ref<Toggle> toggle;

    /// Whether the player wants the guide (the saved choice).
    bool shown() const;
    /// Turns the guide on or off and saves the choice.
    void setShown(bool shown);

    /// The level being guided and its next target (nullptr when none is left).
    const Level* currentLevel() const;
    SceneObject* nextTarget() const;
    /// Metres from the bus to the next target across the ground; -1 when there is none.
    float distanceToNext() const { return m_distance; }
    /// Degrees from the bus's heading to the next target, clockwise (positive: to the right).
    float bearingToNext() const { return m_bearing; }
    /// The next target is a checkpoint the bus has driven past without going through it.
    bool missedNext() const { return m_missed; }

    /// Metres past a checkpoint, along the road, at which it counts as missed.
    static constexpr float kMissedMetres = 6;
    /// What the player is told then, and what the guide shows instead of the distance.
    static constexpr const char* kMissedToast = "Checkpoint missed \xE2\x80\x94 turn back";
    static constexpr const char* kTurnBack = "turn back";
    static constexpr float kMissedToastSeconds = 3;

    void onFrame() override;

  private:
    SceneObject* guided() const;
    void markReached(const Level& level, const SceneObject& driven);
    SceneObject* m_next = nullptr;
    const Level* m_level = nullptr;
    std::vector<const SceneObject*> m_reached;
    float m_distance = -1;
    float m_bearing = 0;
    bool m_missed = false;
};

}  // namespace br
