#pragma once

#include <string>
#include <string_view>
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
class Rigidbody;
class Slider;
class UiText;

/// The gameplay scene's central controller: holds the scene's references, reads the level and
/// the bus when the scene starts, and sets the scene up for that level.
class GameManager : public Component {
  public:
    // --- Scene references, in the scene's declaration order ---------------------------------
    Ref<SceneObject> PausePanel;
    /// The settings panel the pause panel's SETTINGS opens; play stays frozen while it shows.
    Ref<SceneObject> SettingsPanel;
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
    /// The HUD's pause button (II); it has nothing to do while a panel has frozen play.
    Ref<SceneObject> pauseButton;
    /// The on-foot controls (the joystick and the look pad).
    Ref<SceneObject> onFootControls;
    /// The on-foot phase's objects; entry 0 carries a camera.
    std::vector<Ref<SceneObject>> CharacterPlayerObjects;
    /// Driving UI groups: 0 the driving controls, 1 shown at level start.
    std::vector<Ref<SceneObject>> BusControlObjects;
    Ref<Slider> progressSlider;
    Ref<UiText> totalCashLCText;
    Ref<UiText> objectiveTxt;
    Ref<UiText> totalCashLFText;
    /// The fail panel's line that says why the level failed.
    Ref<UiText> failReasonText;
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
    /// The game's rating page, opened by "rateNow" (configuration).
    std::string rateUrl;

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

    // Mission outcome, rewards and pause.
    /// Ends the level as completed: freezes the game, shows the complete panel, unlocks the next
    /// level and counts 500 cash. Only the first outcome of a scene counts.
    void GameComplete();
    /// Ends the level as failed: freezes the game, shows the fail panel and counts 100..149 cash.
    void GameFail();
    /// What failed a level, as the fail panel tells the player.
    enum class FailReason { Unknown, Water, Barrier };
    /// GameFail, with the fail panel saying why.
    void GameFailFor(FailReason reason);
    /// The fail panel's line for a reason (empty when the reason is not known).
    static std::string_view failReasonLine(FailReason reason);
    /// A panel has frozen play: the pause panel or a result panel is up.
    bool playFrozen() const;
    /// A reward announced on a result panel is still counting and not yet paid.
    bool rewardPending() const { return !m_unpaid.empty(); }
    /// The panel buttons: "pause", "resume", "next", "restart", "rateNow", "later"; any other
    /// name does nothing.
    void BUttonAction(std::string_view name);
    void Homebutton();
    /// Plays a reward video that pays 1000 more, or shows "Video Not Available".
    void RewardedVideo();
    /// The reward video's completion callback.
    void CompleteMethod(bool completed, const std::string& advertiser);
    void PlayClick();
    void HornPlayEnter(bool enter);
    /// Time scale 2 while held, 1 when let go; nothing while a panel has frozen play or the game
    /// stands still.
    void FastForwardTrigger(bool trigger);
    /// Cycles the radio: second track, off, first track.
    void RadioButton();
    /// Counts `rewardAmount` up on `levelTxt` in real time and then adds it to the cash.
    Routine LevelRewardCounter(Ref<UiText> levelTxt, int rewardAmount);
    /// Shows an interstitial behind the loading panel, then reloads the gameplay scene.
    Routine loadingOn();

    // Stops and doors.
    /// A stop's dwell completed: counts it and shows the next stop's parking marker.
    void ParkingHandler();
    /// Opens the selected bus's doors (time scale 1.2) and sends the subscribed passengers walking.
    void DoorOpen();
    void InvokeDoorCloseBtn();
    void DoorClose();
    /// Releases the bus and gives the driving controls back.
    void invokeCloseBtnFunction();
    /// Raises `door` with `temp`.
    void PassengerWalk();
    void Passmove();
    void PassMoveBack();
    /// Shows the wrong-way warning for 2 seconds.
    void ParkReverse();
    void OffRev();
    void CheckpointSound();

    // The door buttons of the HUD.
    /// A stop's dwell completed: OPEN shows until the doors open.
    void doorsReady();
    /// OPEN: opens the doors now (the stop's own opening then finds them open).
    void openDoorsNow();
    /// CLOSE: closes the doors now instead of at the end of the open time.
    void closeDoorsNow();
    /// The doors are open (from DoorOpen to DoorClose).
    bool doorsOpen() const { return m_doorsOpen; }

    void onSwitchOn() override;
    void onFirstFrame() override;
    void onAppBackground(bool background) override;
    /// Shows CLOSE once every passenger walking in has sat down.
    void onFrame() override;

    Routine ShowBanner();
    Routine ObjectiveFunc();

    // Cut scenes.
    /// The level-start cut scene of the truck levels; on the bus levels it ends at once.
    Routine CutSceneWork();
    /// The triggered cut scene of a bus level: holds the bus and hides its controls for exactly
    /// one timeline length, then gives the bus back with its music where it stopped.
    Routine CutScenesOnTrigger(Ref<Rigidbody> playerRigidBody);
    /// Starts the triggered cut scene with the given bus body.
    void CutSceneOnTriggerFunc(Rigidbody* playerRigidBody);

    BR_METHODS(GameManager, GameComplete, GameFail, InvokeDoorCloseBtn, DoorClose, invokeCloseBtnFunction,
               DoorOpen, OffRev, ParkReverse, PassengerWalk, Passmove, PassMoveBack, ParkingHandler,
               CheckpointSound, Homebutton, RewardedVideo, RadioButton, PlayClick)

    /// Scene names: the main menu, and the gameplay scene as "next" and "restart" ask for it.
    static constexpr std::string_view kMainMenuScene = "MainMenu";
    static constexpr std::string_view kGamePlayScene = "GamePlay";
    static constexpr std::string_view kRestartScene = "Gameplay";
    /// Rewards, in cash.
    static constexpr int kCompleteReward = 500;
    static constexpr int kRewardVideoBonus = 1000;
    static constexpr int kFailRewardMin = 100;
    static constexpr int kFailRewardMax = 149;
    /// Step of the on-screen reward count.
    static constexpr int kCountStep = 17;
    /// Time scales: doors open, fast-forward held.
    static constexpr float kDoorsOpenTimeScale = 1.2f;
    static constexpr float kFastForwardTimeScale = 2.0f;
    /// Game seconds of the door sequence.
    static constexpr double kCompleteAfterDoorsOpen = 3.5;
    static constexpr double kDoorsCloseAfter = 7.0;
    static constexpr double kReleaseAfterDoorsClose = 4.0;
    static constexpr double kWrongWaySeconds = 2.0;

  private:
    void levelSetup();
    void applySandstormLook();
    void requestTopRightBanner();
    /// The level's sound group: "All Audio Sources" on truck levels, the bus's "Audio" otherwise.
    SceneObject* soundGroup() const;
    bool soundOn();
    void setTimeScale(float scale);
    void setDoorsOpen(bool open);
    void clearHudForResult();
    /// A freezing panel takes the screen: the driving controls, door buttons, alerts and the help
    /// panel beneath it go; `coverPlay(false)` brings back what it took.
    void coverPlay(bool cover);
    /// Pays every announced reward still counting, at once (the player leaves the scene).
    void payUnpaidRewards();
    void leaveScene(std::string_view scene);
    void pause();
    void resume();
    /// From the pause panel to the settings panel and back (BACK there).
    void openSettings();
    void closeSettings();
    void next();
    void restart();
    void rateNow();
    void later();
    // The label each running reward count writes to, and the newest count per label: an older
    // count still pays but stops writing once a newer one took the label over.
    std::vector<std::pair<const UiText*, int>> m_counting;
    int m_countSerial = 0;
    // Rewards a running count has announced but not yet paid, by count serial.
    std::vector<std::pair<int, int>> m_unpaid;
    // What a freezing panel hid, to bring back when play goes on.
    std::vector<Ref<SceneObject>> m_covered;
    // The truck levels' opening holds the music until it hands the truck over.
    bool m_openingHoldsMusic = false;
    bool m_doorsOpen = false;
};

}  // namespace br
