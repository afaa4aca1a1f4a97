/*
 * Tests the gameplay scene as a whole: what GameManager sets up for a stored level and bus, and
 * what the player can do from there. Each test writes any settings it needs, calls start to load
 * the scene, and then advances the clock and reads the state of scene objects, sounds, cameras and
 * the log. The driving tests go through the hand-over by hand, giving the bus its controls and
 * camera and then freeing its body, before they press buttons on GameControl. Settings and log
 * captures have to be in place before start, because much of what is checked happens while the
 * scene loads.
 */
#include <gtest/gtest.h>

#include "driving/CameraController.h"
#include "driving/GameControl.h"
#include "driving/SmoothFollow1.h"
#include "driving/SteeringWheel.h"
#include "gameplay/GameManager.h"
#include "gameplay/SavedKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiText.h"
#include "platform/vehicle/Vehicle.h"
#include "platform/vehicle/VehicleInput.h"
#include "support/SceneFixture.h"

using namespace br;

namespace {

// The real gameplay scene, built from the shipped content, on a fake clock at the display rate.
struct GamePlay : ::testing::Test, test::SceneFixture {
    GameManager* gm = nullptr;

    GamePlay() : SceneFixture(test::kDisplayFrameStep) {}
    // An empty level stands for a fresh install with nothing chosen yet. Levels count from 1,
    // buses from 0. Calling start again replaces the scene, so references taken from the old one
    // must be fetched anew.
    void start(std::optional<int> level, std::optional<int> bus = std::nullopt) {
        gm = &loadGameplay(level, bus);
    }
    // Asks for the whole parent chain, so an object that is itself active under a hidden parent
    // counts as off, and so does an empty reference. Where a test wants only the object's own
    // switch it uses activeSelf.
    bool on(const Ref<SceneObject>& o) const { return o && o->activeInHierarchy(); }
};

}  // namespace

TEST_F(GamePlay, AFreshInstallPlaysLevelOneWithTheFirstBus) {
    start(std::nullopt);
    EXPECT_EQ(gm->levelNo, 1);
    EXPECT_EQ(gm->selectedVehicle.get(), gm->PlayerBusses[0].get());
    EXPECT_TRUE(on(gm->selectedVehicle));
    for (size_t i = 1; i < gm->PlayerBusses.size(); ++i)
        EXPECT_FALSE(on(gm->PlayerBusses[i])) << i;
    EXPECT_TRUE(gm->LevelsParent->child(0)->activeSelf());
    EXPECT_FALSE(gm->LevelsParent->child(1)->activeSelf());
    EXPECT_EQ(gm->LevelNo->text(), "LEVEL NO: 1");
    EXPECT_TRUE(on(gm->objectinDeserts));
    // The bus stands at its start pose, the driver at his.
    EXPECT_LT(distance(gm->selectedVehicle->transform().position(),
                       gm->PlayerTransform->child(0)->transform().position()),
              0.5f);
    EXPECT_LT(distance(gm->CharacterObj->transform().position(),
                       gm->CharacterPositions->child(0)->transform().position()),
              0.1f);
    // Both references name the same object here, the "Audio" child of the chosen bus, so switching
    // one off silences the other as well.
    EXPECT_EQ(gm->BusAudioSource.get(), gm->selectedVehicle->findChild("Audio"));
    EXPECT_EQ(gm->AllAudioSources.get(), gm->BusAudioSource.get());
    // These two belong to the class and not to a scene's manager, so each visit has to begin with
    // them back at 0 and false.
    EXPECT_EQ(GameManager::PickedPassengers, 0);
    EXPECT_FALSE(GameManager::triggerWalker);
}

TEST_F(GamePlay, LevelSetUpFollowsTheLevel) {
    struct Case {
        int level;
        bool desert, truck, sandstorm;
    };
    // The columns don't follow from one another: level 9 is odd but has no desert, and level 6 is
    // the one with the sandstorm. A change to a level's surroundings needs its row changed here
    // too.
    const Case cases[] = {{1, true, false, false}, {2, false, false, false}, {3, true, false, false},
                          {4, false, true, false}, {5, true, false, false},  {6, false, false, true},
                          {7, true, false, false}, {8, false, false, false}, {9, false, false, false},
                          {10, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        start(c.level);
        EXPECT_EQ(gm->levelNo, c.level);
        EXPECT_EQ(on(gm->objectinDeserts), c.desert);
        EXPECT_EQ(on(gm->truckObjs), c.truck);
        EXPECT_EQ(on(gm->sandStorm), c.sandstorm);
        EXPECT_EQ(on(gm->SimpleSkyBox), !c.sandstorm);
        EXPECT_TRUE(gm->allCutScenes[static_cast<size_t>(c.level - 1)]->activeSelf());
        EXPECT_TRUE(gm->LevelsParent->child(static_cast<size_t>(c.level - 1))->activeSelf());
        // Truck levels: no objective, no bus sound, the truck's sound group.
        EXPECT_EQ(on(gm->objectivePanel), !c.truck);
        EXPECT_EQ(gm->BusAudioSource.live(), !c.truck);
        EXPECT_EQ(gm->AllAudioSources->name(), c.truck ? "All Audio Sources" : "Audio");
        // Off on every level, truck levels included: the bus camera has to wait for the hand-over.
        EXPECT_EQ(on(gm->cameraBus), false);
        EXPECT_EQ(on(gm->CharacterPlayerObjects[0]), !c.truck);
    }
}

TEST_F(GamePlay, LevelSixGreysTheBackgroundOfBusCinematicAndOnFootCameras) {
    start(6);
    const Color grey = GameManager::kSandstormBackground;
    for (SceneObject* o :
         {gm->cameraBus.get(), gm->cinematicCam.get(), gm->CharacterPlayerObjects[0].get()}) {
        Camera* camera = o->getComponent<Camera>();
        ASSERT_NE(camera, nullptr) << o->name();
        EXPECT_EQ(camera->backgroundColor(), grey) << o->name();
        EXPECT_EQ(camera->clearMode(), CameraClearMode::SolidColor) << o->name();
    }
    EXPECT_NEAR(grey.r * 255, 94, 1e-3);
    EXPECT_TRUE(gm->cinematicCam->child(0)->activeSelf());
}

TEST_F(GamePlay, LevelTenPutsTheTruckAtTheSecondTruckPose) {
    start(10);
    EXPECT_LT(distance(gm->animalTruck->transform().position(), gm->level7Pos->transform().position()), 0.5f);
    // Keeps the check above meaningful. The two poses are more than 1 apart, so a truck within 0.5
    // of the second cannot also be within 0.5 of the first.
    EXPECT_GT(distance(gm->level4Pos->transform().position(), gm->level7Pos->transform().position()), 1.0f);
}

TEST_F(GamePlay, SoundAndMusicSettingsSilenceTheLevelFromTheStart) {
    // Stored before the scene loads, since the level has to come up silent and not be silenced
    // later.
    engine.settings().setInt(SavedKeys::kSound, 0);
    engine.settings().setInt(SavedKeys::kMusic, 0);
    start(2);
    EXPECT_FALSE(on(gm->AllAudioSources));
    EXPECT_FALSE(on(gm->sounds));
    EXPECT_FALSE(gm->walking->enabled());
    EXPECT_FALSE(gm->thisSource->enabled());
    EXPECT_FALSE(gm->typingSource->enabled());
    EXPECT_FALSE(gm->thisSources[0]->isPlaying());
    EXPECT_FALSE(gm->gp->isPlaying());
}

TEST_F(GamePlay, MusicPlaysWhenOn) {
    start(2);
    // Stops the test here if the list is shorter, because both entries are indexed below.
    ASSERT_EQ(gm->thisSources.size(), 2u);
    // The music player is a source of its own, apart from the level music and the effects.
    EXPECT_NE(gm->gp.get(), gm->thisSources[0]);
    EXPECT_NE(gm->gp.get(), gm->thisSources[1]);
    EXPECT_TRUE(gm->gp->isPlaying());
    EXPECT_TRUE(gm->walking->enabled());
}

TEST_F(GamePlay, ObjectiveTypesOutAndOkClosesIt) {
    start(1);
    EXPECT_TRUE(on(gm->objectivePanel));
    EXPECT_FALSE(on(gm->okBtnObjective));
    EXPECT_TRUE(gm->typingSource->isPlaying());
    // Catches the typing halfway: some characters are out, but not yet the full text.
    advance(0.2);
    EXPECT_GT(gm->objectiveTxt->text().size(), 3u);
    EXPECT_LT(gm->objectiveTxt->text().size(), gm->objectiveStr.size());
    // The text has 55 characters, counting the spaces at both ends. With 2.2 seconds in all, that
    // allows at most 0.04 seconds a frame; a longer frame step would leave the text unfinished
    // here.
    advance(2.0);  // one character per frame
    EXPECT_EQ(gm->objectiveTxt->text(), " PICK PASSENGER THEN DROP THEM TO SPECIFIC DESTINATION ");
    EXPECT_TRUE(on(gm->okBtnObjective));
    EXPECT_FALSE(gm->typingSource->isPlaying());
    gm->ObjectiveOkBtnClick();
    EXPECT_FALSE(on(gm->objectivePanel));
}

TEST_F(GamePlay, TheTopRightBannerIsAskedForThreeTimesPerVisit) {
    // Has to exist before start, as the first request is logged during loading.
    LogCapture log;
    start(2);
    EXPECT_EQ(log.count("loop ander"), 1);  // at once
    advance(1.9);
    EXPECT_EQ(log.count("loop ander"), 1);
    advance(0.2);
    EXPECT_EQ(log.count("loop ander"), 2);  // at 2 s
    advance(2.0);
    EXPECT_EQ(log.count("loop ander"), 3);  // at 4 s
    advance(1.0);
    // By now 5.1 seconds have passed, and a fourth request at 6 seconds would not show yet; the
    // counter standing at 3 is checked together with the log.
    EXPECT_EQ(gm->bannercounter, 3);
    EXPECT_EQ(log.count("loop ander"), 3);
    EXPECT_EQ(log.count("loop bahr"), 3);
    loadScene("GamePlay");
    advance(5.0);
    // The log capture spans both visits, so it holds 3 + 3 = 6 entries, while the new scene's
    // manager has counted only its own 3. It is reached through instance because gm came from the
    // scene just replaced.
    EXPECT_EQ(log.count("loop ander"), 6);
    EXPECT_EQ(GameManager::instance->bannercounter, 3);
}

TEST_F(GamePlay, StoredLevelOrBusOutOfRangeFallsBackWithAWarning) {
    struct Case {
        int level, bus, expectLevel, expectBus;
    };
    // Level and bus fall back separately: 3 with bus 99 keeps level 3 and only the bus becomes 0.
    // Level 0 is out of range since levels count from 1, while bus 0 is a valid index.
    for (const Case& c : {Case{0, 0, 1, 0}, Case{42, 0, 1, 0}, Case{3, 99, 3, 0}, Case{-5, -2, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.bus));
        LogCapture log;
        start(c.level, c.bus);
        EXPECT_EQ(gm->levelNo, c.expectLevel);
        EXPECT_EQ(gm->selectedVehicle.get(), gm->PlayerBusses[static_cast<size_t>(c.expectBus)].get());
        EXPECT_TRUE(log.contains(LogLevel::Warning, "GAMEPLAY"));
    }
}

TEST_F(GamePlay, HandOverGivesTheBusTheCamerasAndControlsAndItDrives) {
    start(1, 1);
    // The walker's objects go off before the bus gets its controls and camera, so the two sets are
    // not shown together.
    gm->CharacterPlayerObjectsSetter(false);
    gm->EnableBusControls(true);
    gm->CamActive();
    EXPECT_TRUE(on(gm->cameraBus));
    EXPECT_EQ(GameControl::instance->vehiclecontrols.get(),
              gm->selectedVehicle->getComponent<VehicleInput>());
    EXPECT_EQ(CameraController::instance->campositions.get(), gm->selectedVehicle->findChild("campos"));
    EXPECT_EQ(CameraController::instance->smooth->target.get(),
              gm->selectedVehicle->findChild("campos")->child(0));
    EXPECT_FALSE(on(gm->CharacterPlayerObjects[0]));

    // Getting in releases the parked bus.
    Rigidbody* body = gm->selectedVehicle->getComponent<Rigidbody>();
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeAll);
    // A body with all its constraints frozen cannot move, so without this the race button would
    // have no visible effect.
    body->setConstraints(RigidbodyConstraints::None);
    Vehicle* bus = gm->selectedVehicle->getComponent<Vehicle>();
    Vector3 start = gm->selectedVehicle->transform().position();
    Vector3 ahead = gm->selectedVehicle->transform().forward();
    GameControl::instance->RaceButtonPressed();
    advance(4.0);
    EXPECT_GT(bus->speedKmh(), 10.0f);
    // Measured along the heading at the start, so rolling backwards or sliding sideways does not
    // count as driving.
    EXPECT_GT(glm::dot(gm->selectedVehicle->transform().position() - start, ahead), 5.0f);
    // The follow camera trails behind the bus.
    Vector3 cam = gm->cameraBus->transform().position();
    // A negative dot product means the camera lies on the far side of the bus from where it is
    // heading.
    EXPECT_LT(glm::dot(cam - gm->selectedVehicle->transform().position(),
                       gm->selectedVehicle->transform().forward()),
              0.0f);

    // The throttle is let go first, so that the brake alone decides the final speed. The check
    // takes the absolute value, so creeping backwards fails it as well.
    GameControl::instance->RaceButtonReleased();
    GameControl::instance->BreakButtonPressed();
    advance(4.0);
    EXPECT_LT(std::fabs(bus->speedKmh()), 1.0f);
}

TEST_F(GamePlay, SteeringButtonsAndTheWheelTurnTheBus) {
    struct Case {
        const char* name;
        std::function<void()> steer;
        float sign;
    };
    // Each action looks up GameControl::instance when it is called, not when the table is built,
    // because the scene it acts on is loaded later, inside the loop.
    const Case cases[] = {
        {"right button", [] { GameControl::instance->RightButtonPressed(); }, 1},
        {"left button", [] { GameControl::instance->LeftButtonPressed(); }, -1},
        {"wheel turned right",
         [] {
             GameControl::instance->SteeringControl();
             auto* wheel = GameControl::instance->steerWheelUI->getComponentInChildren<SteeringWheel>();
             // The wheel has to count as held: a released one runs back to zero, and the bus must
             // steer for a full second.
             wheel->wheelBeingHeld = true;
             wheel->wheelAngle = 50;
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(1, 0);
        gm->CharacterPlayerObjectsSetter(false);
        gm->EnableBusControls(true);
        gm->CamActive();
        gm->selectedVehicle->getComponent<Rigidbody>()->setConstraints(RigidbodyConstraints::None);
        GameControl::instance->RaceButtonPressed();
        // Gets the bus rolling first, since turning the wheels of a standing bus would not change
        // its heading.
        advance(2.0);
        float heading = gm->selectedVehicle->transform().eulerAngles().y;
        c.steer();
        advance(1.0);
        // The signed shortest turn, so passing north does no harm: from 2 to 350 degrees is -12,
        // and times the left button's sign of -1 it gives 12, above the 3 required.
        float turned = Mathf::deltaAngle(heading, gm->selectedVehicle->transform().eulerAngles().y);
        EXPECT_GT(turned * c.sign, 3.0f) << turned;
    }
}

TEST_F(GamePlay, RamCheckSetsTheKitCameraRangeOnPhonesOnly) {
    start(4);
    Camera& cam = *gm->vehicleCamObj;
    float before = cam.farClipPlane();
    gm->RamCheck();
    EXPECT_FLOAT_EQ(cam.farClipPlane(), before);  // not a phone
    engine.app().setIsPhone(true);
    gm->RamCheck();
    // The expected range follows the memory the app reports: above 3096 MB it is 350, and at
    // exactly 3096 or below it is 150.
    EXPECT_FLOAT_EQ(cam.farClipPlane(), engine.app().systemMemoryMB() > 3096 ? 350.0f : 150.0f);
}
