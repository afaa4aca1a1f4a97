#pragma once

#include <string>
#include <vector>

#include "gameplay/DoorEvent.h"
#include "gameplay/LevelRules.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class AudioSource;
class Camera;
class CameraController;
class GameControl;
class Slider;
class UiText;

/// The gameplay scene's central controller: holds the scene's references, reads the level and
/// the bus when the scene starts, and sets the scene up for that level.
class GameManager : public Component {
  public:
    // --- Scene references, in the scene's declaration order ---------------------------------
    Ref<SceneObject> PausePanel;
    Ref<SceneObject> MissioncompletePanel;
    Ref<SceneObject> MissionFailPanel;
    Ref<SceneObject> RateUsPanel;
    Ref<SceneObject> alert;
    Ref<SceneObject> alertSound;
    Ref<SceneObject> rainAlert;
    Ref<SceneObject> snowAlert;
    Ref<SceneObject> rainSound;
    Ref<SceneObject> sounds;
    Ref<SceneObject> objectivePanel;
    Ref<SceneObject> okBtnObjective;
    Ref<SceneObject> rewardedBtn;
    Ref<SceneObject> loadingpnl;
    /// Root of every player bus, by bus index.
    std::vector<Ref<SceneObject>> PlayerBusses;
    Ref<SceneObject> CharacterObj;
    /// Children per level: each level's own objects.
    Ref<SceneObject> LevelsParent;
    /// Children per level: the bus start poses.
    Ref<SceneObject> PlayerTransform;
    /// Children per level: the on-foot character's start poses.
    Ref<SceneObject> CharacterPositions;
    /// Per level: passengers handed seats.
    std::vector<int> LevelsPassengers;
    Ref<SceneObject> DoorOpenBtn;
    Ref<SceneObject> DoorCloseBtn;
    Ref<SceneObject> FastForwardBtn;
    /// The on-foot phase's objects; entry 0 carries a camera.
    std::vector<Ref<SceneObject>> CharacterPlayerObjects;
    /// Driving UI groups: 0 the driving controls, 1 shown at level start.
    std::vector<Ref<SceneObject>> BusControlObjects;
    Ref<Slider> progressSlider;
    Ref<UiText> totalCashLCText;
    Ref<UiText> objectiveTxt;
    Ref<UiText> totalCashLFText;
    Ref<AudioSource> thisSource;
    Ref<AudioSource> walking;
    Ref<AudioSource> gp;
    Ref<AudioSource> typingSource;
    AudioClipPtr hornClip;
    AudioClipPtr clickClip;
    AudioClipPtr doorOpenCloseClip;
    AudioClipPtr complete_clip;
    AudioClipPtr walkieTalkie;
    AudioClipPtr music1;
    AudioClipPtr music2;
    AudioClipPtr typingClip;
    AudioClipPtr countingClip;
    /// The level's sound group, found by name at the first frame.
    Ref<SceneObject> AllAudioSources;
    Ref<UiText> LevelNo;
    /// Stops completed so far.
    int counter = 0;
    Ref<SceneObject> reverse;
    Ref<SceneObject> musicOff;
    Ref<SceneObject> SnowFallObj;
    Ref<SceneObject> SnowFallSkyBox;
    Ref<SceneObject> RainObj;
    Ref<SceneObject> RainSkyBox;
    Ref<SceneObject> SimpleSkyBox;
    Ref<SceneObject> particleCP;
    Ref<SceneObject> checkpointSound;
    Color SnowFallLighingColor;
    Color SimpleLightingColor;
    std::vector<Ref<SceneObject>> rainInside;
    std::vector<Ref<SceneObject>> snowInside;
    /// Handed to the passengers when the doors open: seats remain to be handed out.
    bool temp = false;
    /// Current level, 1 to 10.
    int levelNo = 1;
    /// The selected bus's "Audio" object (bus levels).
    Ref<SceneObject> BusAudioSource;
    /// Audio sources on this object: 0 plays the level music, 1 one-shot effects.
    std::vector<AudioSource*> thisSources;
    /// Radio-button state.
    int indexMusic = 0;
    /// The selected bus's root (bus levels).
    Ref<SceneObject> selectedVehicle;
    Ref<SceneObject> cameraBus;
    Ref<GameControl> controls;
    Ref<CameraController> campos;
    Ref<Camera> vehicleCamObj;
    Ref<SceneObject> fuelfill;
    Ref<SceneObject> fuelpercent;
    Ref<SceneObject> fuelPanel;
    /// Per level: the cut-scene object carrying a timeline player.
    std::vector<Ref<SceneObject>> allCutScenes;
    Ref<SceneObject> sandStorm;
    Ref<SceneObject> chkPointAndArrowToOn;
    Ref<SceneObject> truckObjs;
    Ref<SceneObject> animalTruck;
    Ref<SceneObject> truckControls;
    Ref<SceneObject> level4Pos;
    /// The truck's start pose on level 10.
    Ref<SceneObject> level7Pos;
    Ref<SceneObject> blackImage;
    Ref<SceneObject> cinematicCam;
    Ref<SceneObject> level4Animals;
    Ref<SceneObject> level7Animals;
    Ref<SceneObject> objectinDeserts;
    std::string objectiveStr = " PICK PASSENGER THEN DROP THEM TO SPECIFIC DESTINATION ";
    /// Banner requests made by this controller.
    int bannercounter = 0;
    /// Set once the mission has completed or failed.
    bool adShow = false;

    // --- Process-wide values ------------------------------------------------------------------
    static inline Ref<GameManager> instance;
    /// Passenger handlers, raised by the passenger-walk operation.
    static inline DoorEvent door;
    /// Seat paths handed out so far in this level.
    static inline int32_t PickedPassengers = 0;
    static inline bool triggerWalker = false;

    /// The sandstorm look: grey solid background, 8-bit (94, 94, 94, 0).
    static constexpr Color kSandstormBackground{94 / 255.0f, 94 / 255.0f, 94 / 255.0f, 0};

    // --- Operations ---------------------------------------------------------------------------
    void CharacterPlayerObjectsSetter(bool toggle);
    void EnableBusControls(bool toggle);
    /// Sets the vehicle camera's far clipping distance from the device's memory (phones only).
    void RamCheck();
    void ObjectiveOkBtnClick();
    /// Hands the cameras and the controls to the selected bus (the driver got in).
    void CamActive();

    void onSwitchOn() override;
    void onFirstFrame() override;

    Routine ShowBanner();
    Routine ObjectiveFunc();

  private:
    void levelSetup();
    void applySandstormLook();
    void requestTopRightBanner();
};

}  // namespace br
