#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class Animator;
class ParticleSystem;

/// The animal truck's trigger handler: checkpoints, water, and the two animal points. The first
/// point loads the herd, the second unloads it and completes the level 2 s later; each point
/// holds the truck for 1 s behind the black overlay.
class AnimalTruckController : public Component {
  public:
    /// The truck's slider (ramp) animation; trigger "SliderClose".
    Ref<Animator> sliderAnim;
    /// The truck's herd on level 4; children 0 and 1 are used.
    Ref<SceneObject> level4Animals;
    /// The truck's herd on level 10; children 0 and 1 are used.
    Ref<SceneObject> level7Animals;
    /// Played when a checkpoint is passed.
    Ref<ParticleSystem> chkPointParticle;
    /// 0 = herd not yet picked up, 1 = picked up.
    int animalDrop = 0;
    int levelNo = 1;

    static inline Ref<AnimalTruckController> instance;

    static constexpr const char* kCheckPointTag = "CheckPoint";
    static constexpr const char* kWaterTag = "Water";
    static constexpr const char* kAnimalPointTag = "AnimalPoint";
    /// Game seconds from the drop to the level's completion.
    static constexpr double kCompleteAfterDrop = 2;
    /// Game seconds the truck is held at an animal point.
    static constexpr double kFreezeSeconds = 1;
    /// Game seconds the checkpoint sound plays.
    static constexpr double kCheckpointSoundSeconds = 0.5;

    void onWake() override { instance = this; }
    void onFirstFrame() override;
    void onTriggerEntered(Collider& other) override;

    /// Holds the truck dead for a second behind the black overlay.
    Routine FreezeUnfreezePlayer();
    void InvokeGameComplete();
    void ParticleOff();

    BR_METHODS(AnimalTruckController, InvokeGameComplete, ParticleOff)

  private:
    void animalPoint(SceneObject& point);
};

}  // namespace br
