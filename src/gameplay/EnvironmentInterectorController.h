#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class Animator;

/// The bus's trigger interactor, on every player bus's root: checkpoints, animated checkpoints,
/// the final stop, cut-scene volumes, water and game-over obstacles. It also holds the bus's own
/// seat paths, door animators and driver figure.
class EnvironmentInterectorController : public Component {
  public:
    /// One waypoint path per seat, in seat order, each from the door to a seat.
    std::vector<Ref<SceneObject>> PassengerPaths;
    /// The doors; boolean parameter "isOpen".
    std::vector<Ref<Animator>> DoorAnimators;
    /// The driver figure, switched on when the player boards.
    Ref<SceneObject> driver;
    /// The final stop's dwell has completed.
    bool isEntered = false;

    /// The final stop's dwell has completed (this scene).
    static inline bool isFinalPoint = false;

    /// Tags of the route's volumes and colliders.
    static constexpr const char* kCheckPointTag = "CheckPoint";
    static constexpr const char* kAnimatedCheckPointTag = "checkpoint";
    static constexpr const char* kFinalPointTag = "FinalPoint";
    static constexpr const char* kCutSceneTag = "CutScene";
    static constexpr const char* kWaterTag = "Water";
    static constexpr const char* kGameOverTag = "GameOver";
    static constexpr const char* kPassengerTag = "Passenger";
    /// Seconds of game time the checkpoint effect shows.
    static constexpr double kCheckpointEffectSeconds = 1.0;

    void onSwitchOn() override { isFinalPoint = false; }
    void onTriggerEntered(Collider& other) override;
    void onTriggerStayed(Collider& other) override;
    void onTriggerLeft(Collider& other) override;
    void onContact(const Contact& contact) override;

    /// Switches the checkpoint effect and its sound off.
    void ParticleOff();
    /// Switches the alert and its sound off.
    void AlertOff();

    BR_METHODS(EnvironmentInterectorController, ParticleOff, AlertOff)

  private:
    void finalStopReached(SceneObject& volume);
};

}  // namespace br
