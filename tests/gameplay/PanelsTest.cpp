// The gameplay scene's freezing panels (pause, complete, fail, rate) against everything that could
// run on or show through beneath them: held controls, fast-forward, the help panel, the music,
// the alerts and the reward count.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/GamePlayScene.h"
#include "content/ObjectivePanelBuilder.h"
#include "content/SettingsPanelBuilder.h"
#include "driving/CameraController.h"
#include "driving/Constants.h"
#include "driving/GameControl.h"
#include "driving/SmoothFollow1.h"
#include "gameplay/EnvironmentInterectorController.h"
#include "gameplay/GameManager.h"
#include "gameplay/SavedKeys.h"
#include "menus/MenuWorld.h"
#include "menus/ObjectivePanelController.h"
#include "platform/animation/TimelinePlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AppServices.h"
#include "platform/core/InputState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiText.h"
#include "platform/vehicle/TruckMobileControls.h"
#include "platform/vehicle/VehicleInput.h"
#include "world/AnimalTruckController.h"

namespace br {
namespace {

using test::MenuWorld;

// Drives the gameplay scene as a player would: controls are found by name, but touches go to
// screen points, so a panel lying on top really does block them. gtest builds a new fixture for
// each test, and with it a new world.
struct Panels : ::testing::Test {
    // Ad loads come back without an ad, so none can cover the panels and buttons being tapped.
    MenuWorld world{FillSchedule::noFill(0.1)};
    GameManager* gm = nullptr;

    // A level with its objective read and, on a bus level, the driver at the wheel; on a truck
    // level the opening has handed the truck over.
    void start(int level) {
        world.engine.setTimeScale(1);
        gm = &world.loadGameplay(level, 0);
        if (isTruckLevel(level)) {
            // The extra tenth of a second carries the level past the end of its opening timeline,
            // where the truck is handed over.
            world.advance(openingSeconds() + 0.1);
        } else {
            // Reaches the driving state by direct calls instead of walking to the bus: the
            // objective is confirmed, the on-foot objects go off, then the camera and the bus
            // controls come on.
            gm->ObjectiveOkBtnClick();
            gm->CharacterPlayerObjectsSetter(false);
            gm->CamActive();
            gm->EnableBusControls(true);
        }
        world.advanceFrames(1);
    }
    double openingSeconds() const {
        // Levels count from 1 and the list from 0, so level 4 reads entry 3. gm must already point
        // at the loaded level.
        const auto& scene = gm->allCutScenes[static_cast<size_t>(gm->levelNo - 1)];
        return scene->getComponent<TimelinePlayer>()->duration();
    }
    float scale() const { return world.engine.time().timeScale; }
    static bool on(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }
    // Reads through gm without a check, so start() has to come first; the same goes for truck().
    VehicleInput& input() const { return *gm->controls->vehiclecontrols; }
    TruckMobileControls& truck() const { return *gm->animalTruck->getComponent<TruckMobileControls>(); }

    // Whether a tap at the named control's centre would reach it (nothing covers it).
    bool reachable(std::string_view name) {
        SceneObject* o = world.lookup(name);
        // A control that does not exist or is hidden counts as out of reach, without a hit test.
        if (!o || !o->activeInHierarchy()) return false;
        UiElement* top = world.ui().hitTest(o->getComponent<UiElement>()->screenCenter());
        // The topmost element may be a child of the control, such as its label, and a tap there
        // still belongs to the control.
        return top && (&top->object() == o || top->object().isChildOf(*o));
    }
    // Puts a finger down on the named control and keeps it there.
    void hold(std::string_view name, int finger) {
        SceneObject* o = world.lookup(name);
        UiElement* top = world.ui().hitTest(o->getComponent<UiElement>()->screenCenter());
        // A failure names whatever lies on top. ASSERT_TRUE returns only from this helper, so the
        // calling test carries on after it.
        ASSERT_TRUE(reachable(name)) << name << " under " << (top ? top->object().name() : "nothing");
        world.ui().pointerDown(finger, o->getComponent<UiElement>()->screenCenter());
    }
    // Raises the finger at the control's centre even if the control has been hidden since, then
    // runs a frame so the release takes effect. The finger number must be the one given to hold().
    void lift(std::string_view name, int finger) {
        SceneObject* o = world.lookup(name);
        world.ui().pointerUp(finger, o->getComponent<UiElement>()->screenCenter());
        world.advanceFrames(1);
    }
};

// The three ways play freezes behind a panel, each with the button that leads on from it.
struct Freeze {
    const char* name;
    std::function<void(GameManager&)> freeze;
    // Path of the button by panel and name; it must stay within reach while the game is frozen.
    const char* way_out;
};

// Several tests loop over this table, so a further way of freezing play needs only one more entry
// here to be held to the same rules.
const Freeze kFreezes[] = {
    {"pause", [](GameManager& gm) { gm.BUttonAction("pause"); }, "PausePanel/resume"},
    {"complete", [](GameManager& gm) { gm.GameComplete(); }, "MissionCompletePanel/next"},
    {"fail", [](GameManager& gm) { gm.GameFail(); }, "MissionFailPanel/restart"},
};

}  // namespace

// The finger stays down while its control disappears. The control must end its effect by itself
// within a frame, and the later lift must not start it again or count as a click.
TEST_F(Panels, AHeldControlThatHidesIsLetGoAndNeverClicks) {
    // hide takes the control away from under the finger. held looks at the effect in the game,
    // such as a sounding horn or a handbrake input other than 0, so a button that merely looks
    // released would not pass.
    struct Case {
        const char* what;
        int level;
        const char* control;
        std::function<void(GameManager&)> hide;
        std::function<bool(Panels&)> held;
    };
    // The horn, the bus inputs and the truck's buttons keep their state in different places, so
    // each case brings its own probe. Level 4 is there for the truck's controls.
    const Case cases[] = {
        {"horn while a stop takes the controls", 1, GamePlayScene::kHornButton,
         [](GameManager& gm) { gm.BusControlObjects[0]->setActive(false); },
         [](Panels& p) { return p.gm->thisSource->isPlaying(); }},
        {"horn while a cut scene starts", 6, GamePlayScene::kHornButton,
         [](GameManager& gm) { gm.CutSceneOnTriggerFunc(gm.selectedVehicle->getComponent<Rigidbody>()); },
         [](Panels& p) { return p.gm->thisSource->isPlaying(); }},
        {"GO under the pause panel", 1, GamePlayScene::kRaceButton,
         [](GameManager& gm) { gm.BUttonAction("pause"); },
         [](Panels& p) { return p.input().forwardInput != 0; }},
        {"BRAKE beside the fail panel", 2, GamePlayScene::kBrakeButton,
         [](GameManager& gm) { gm.GameFail(); }, [](Panels& p) { return p.input().handbrakeInput != 0; }},
        {"steering beside the complete panel", 3, GamePlayScene::kLeftButton,
         [](GameManager& gm) { gm.GameComplete(); }, [](Panels& p) { return p.input().steerInput != 0; }},
        {"the truck's gas beside the fail panel", 4, GamePlayScene::kTruckGasButton,
         [](GameManager& gm) { gm.GameFail(); },
         [](Panels& p) { return p.truck().pressed(MobileButton::Gas); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.level);
        hold(c.control, 1);
        world.advanceFrames(1);
        // Proves that the press arrived; without it the check after hiding could pass on a control
        // that never worked.
        EXPECT_TRUE(c.held(*this)) << "pressed";
        c.hide(*gm);
        world.advanceFrames(1);
        EXPECT_FALSE(c.held(*this)) << "let go when it hid";
        lift(c.control, 1);
        EXPECT_FALSE(c.held(*this)) << "and the finger's lift changes nothing";
    }
}

// Fast-forward and the freezing panels both act on the one time scale. Once a panel has set it to
// 0, neither a press nor a release of fast-forward may write to it.
TEST_F(Panels, FastForwardNeverUnfreezesAFrozenGame) {
    for (const Freeze& f : kFreezes) {
        SCOPED_TRACE(f.name);
        start(1);
        // The >> button shows while the doors are open.
        gm->FastForwardBtn->setActive(true);
        hold(GamePlayScene::kFastForwardButton, 1);
        EXPECT_EQ(scale(), GameManager::kFastForwardTimeScale);
        f.freeze(*gm);  // a second finger taps II, or the level ends
        EXPECT_EQ(scale(), 0.0f);
        lift(GamePlayScene::kFastForwardButton, 1);
        EXPECT_EQ(scale(), 0.0f) << "lifting the first finger leaves the game frozen";
        // Calls the trigger directly, past the button, so the rule has to hold in the manager and
        // not only through a hidden control.
        gm->FastForwardTrigger(true);
        gm->FastForwardTrigger(false);
        EXPECT_EQ(scale(), 0.0f);
        // Two seconds of frames show that nothing running per frame brings the scale back later.
        world.advance(2);
        EXPECT_EQ(scale(), 0.0f);
    }
    // The help panel's own stop holds as well: only its OK lets the game run again.
    start(1);
    gm->FastForwardBtn->setActive(true);
    hold(GamePlayScene::kFastForwardButton, 1);
    ASSERT_TRUE(world.tap(ObjectivePanelBuilder::kHelpButton));
    // OK does not appear at once, so the test waits up to five seconds for it; by then the help
    // panel has stopped time itself.
    ASSERT_TRUE(world.runUntil([&] { return world.on("OKButton"); }, 5));
    EXPECT_EQ(scale(), 0.0f);
    lift(GamePlayScene::kFastForwardButton, 1);
    EXPECT_EQ(scale(), 0.0f);
    ASSERT_TRUE(world.tap("OKButton"));
    // The finger was lifted before the OK, so play returns at normal speed and not at the
    // fast-forward one.
    EXPECT_EQ(scale(), 1.0f);

    // Resume is what lets the game run again.
    start(1);
    gm->BUttonAction("pause");
    // A release without a press during this pause, as from a finger that was already down; the
    // pause has to survive it.
    gm->FastForwardTrigger(false);
    ASSERT_TRUE(world.tap("PausePanel/resume"));
    EXPECT_EQ(scale(), 1.0f);
}

// The help panel could lie over the button that leads on and leave the player stuck in a frozen
// game. Both orders are covered: help requested after the freeze, and help already open when it
// comes.
TEST_F(Panels, TheHelpPanelNeverCoversAFrozenPanelsButtons) {
    for (const Freeze& f : kFreezes) {
        SCOPED_TRACE(f.name);
        // Asked for over the frozen panel: it does not open.
        start(1);
        f.freeze(*gm);
        EXPECT_FALSE(world.on(ObjectivePanelBuilder::kHelpButton)) << "the ? goes with the controls";
        // Goes to the controller directly, because the ? button is hidden by now and cannot be
        // tapped.
        ObjectivePanelController::instance->ShowObjectivePanel(ObjectivePanelBuilder::kHelpText);
        // Waits three seconds so that a delayed opening would show up as well.
        world.advance(3);
        EXPECT_FALSE(world.on("MessagePanel"));
        EXPECT_TRUE(reachable(f.way_out));

        // Open and typing when play froze: it goes.
        start(1);
        ASSERT_TRUE(world.tap(ObjectivePanelBuilder::kHelpButton));
        EXPECT_TRUE(world.on("MessagePanel"));
        f.freeze(*gm);
        world.advance(3);
        EXPECT_FALSE(world.on("MessagePanel"));
        EXPECT_TRUE(reachable(f.way_out));
        // Closing the help panel must not release its own stop on time, or the result panel would
        // stand over a running game.
        EXPECT_EQ(scale(), 0.0f);
    }
}

TEST_F(Panels, PausingWhileTheHelpPanelWaitsForOkLeavesOnlyResumeToUnfreeze) {
    start(1);
    ASSERT_TRUE(world.tap(ObjectivePanelBuilder::kHelpButton));
    // Goes past the reading time, so OK is showing and the help panel holds the game at 0 before
    // the pause adds its own stop.
    world.advance(ObjectivePanelController::kReadSeconds + 2);
    ASSERT_TRUE(world.on("OKButton"));
    ASSERT_EQ(scale(), 0.0f);
    ASSERT_TRUE(world.tap(GamePlayScene::kPauseButton));
    EXPECT_FALSE(world.on("MessagePanel"));
    // An OK from a panel that got through anyway does not unfreeze the pause.
    ObjectivePanelController::instance->OK();
    EXPECT_EQ(scale(), 0.0f);
    EXPECT_TRUE(on(gm->PausePanel));
    ASSERT_TRUE(world.tap("PausePanel/resume"));
    // One resume ends both stops; the help panel that was closed on the way leaves nothing behind
    // that keeps time at 0.
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_TRUE(reachable(ObjectivePanelBuilder::kHelpButton)) << "back with play";
}

TEST_F(Panels, ThePanelsThatFreezePlayTakeTheDrivingControlsAndAlertsBeneathThem) {
    for (const Freeze& f : kFreezes) {
        SCOPED_TRACE(f.name);
        start(2);
        // Switched on by hand, so there is an alert to hide without waiting for the level to raise
        // one.
        gm->rainAlert->setActive(true);
        // Both pedals are within reach beforehand, so their absence afterwards comes from the
        // freeze.
        ASSERT_TRUE(reachable(GamePlayScene::kRaceButton));
        ASSERT_TRUE(reachable(GamePlayScene::kBrakeButton));
        f.freeze(*gm);
        EXPECT_FALSE(world.on(GamePlayScene::kRaceButton));
        EXPECT_FALSE(world.on(GamePlayScene::kBrakeButton));
        EXPECT_FALSE(on(gm->rainAlert)) << "no alert shows through the panel";
        EXPECT_FALSE(world.on(GamePlayScene::kPauseButton)) << "II has nothing left to pause";
        EXPECT_TRUE(reachable(f.way_out));
        // Level logic keeps getting frames behind the panel, and two seconds of them must not
        // switch the controls or the alert back on.
        world.advance(2);
        EXPECT_FALSE(world.on(GamePlayScene::kRaceButton));
        EXPECT_FALSE(on(gm->rainAlert));
    }
    // Resume gives back what the pause panel took.
    start(2);
    gm->rainAlert->setActive(true);
    gm->BUttonAction("pause");
    ASSERT_TRUE(world.tap("PausePanel/resume"));
    EXPECT_TRUE(reachable(GamePlayScene::kRaceButton));
    EXPECT_TRUE(reachable(GamePlayScene::kPauseButton));
    // The alert was up before the pause, so it has to return with the controls and not be lost.
    EXPECT_TRUE(on(gm->rainAlert));

    // On foot, the joystick goes and comes back the same way.
    gm = &world.loadGameplay(1, 0);
    // Loads the level without start(), which would put the driver at the wheel; only the objective
    // is confirmed, so the player is still on foot.
    gm->ObjectiveOkBtnClick();
    world.advanceFrames(1);
    ASSERT_TRUE(world.on("Joystick"));
    gm->BUttonAction("pause");
    EXPECT_FALSE(world.on("Joystick"));
    ASSERT_TRUE(world.tap("PausePanel/resume"));
    EXPECT_TRUE(world.on("Joystick"));

    // The truck's controls go the same way.
    start(4);
    ASSERT_TRUE(on(gm->truckControls));
    gm->GameFail();
    EXPECT_FALSE(on(gm->truckControls));
}

// Even levels ask for a rating while the stored value is 0. The request must wait until the level
// is complete and its count has been paid.
TEST_F(Panels, TheRatePanelFollowsTheCompletePanelNeverPlay) {
    for (int level : {2, 4, 6}) {
        SCOPED_TRACE(level);
        world.settings().setInt(SavedKeys::kRated, 0);
        start(level);
        world.advance(2);
        EXPECT_FALSE(on(gm->RateUsPanel)) << "nothing asks for a rating during play";
        gm->GameComplete();
        EXPECT_TRUE(on(gm->MissioncompletePanel));
        EXPECT_FALSE(on(gm->RateUsPanel)) << "the player sees the complete panel first";
        // Longer than the count takes, so the reward is paid and the rate panel may follow.
        world.advance(1.5);
        EXPECT_FALSE(gm->rewardPending());
        EXPECT_TRUE(on(gm->RateUsPanel));
        // The label reached the full reward, so the rate panel did not cut the count short.
        EXPECT_EQ(gm->totalCashLCText->text(), "500");
    }
}

// Feeds a tagged object to the handlers that react to water and barriers, so no vehicle has to be
// driven there. The title stays the same in each case; only the reason line changes.
TEST_F(Panels, TheFailPanelSaysWhatFailedTheLevel) {
    struct Case {
        const char* what;
        int level;
        std::function<void(Panels&, SceneObject& thing)> fail;
        const char* tag;
        std::string_view line;
    };
    const Case cases[] = {
        {"the bus into the water", 1,
         [](Panels& p, SceneObject& water) {
             p.gm->selectedVehicle->getComponent<EnvironmentInterectorController>()->onTriggerEntered(
                 *water.getComponent<BoxCollider>());
         },
         EnvironmentInterectorController::kWaterTag, "YOU DROVE INTO THE WATER"},
        {"the bus into a barrier", 1,
         [](Panels& p, SceneObject& barrier) {
             // A barrier arrives as a contact and not as a trigger, and filling in the collider is
             // enough to identify what was hit.
             Contact contact;
             contact.collider = barrier.getComponent<BoxCollider>();
             p.gm->selectedVehicle->getComponent<EnvironmentInterectorController>()->onContact(contact);
         },
         EnvironmentInterectorController::kGameOverTag, "YOU HIT A BARRIER"},
        {"the truck into the water", 4,
         [](Panels&, SceneObject& water) {
             // The truck has a controller of its own that takes the trigger, so its path to the
             // fail panel is tested separately from the bus.
             AnimalTruckController::instance->onTriggerEntered(*water.getComponent<BoxCollider>());
         },
         EnvironmentInterectorController::kWaterTag, "YOU DROVE INTO THE WATER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.level);
        SceneObject& thing = world.engine.createObject("Thing");
        // The tag tells water from a barrier, so it has to be set before the handler sees the
        // object.
        thing.setTag(c.tag);
        thing.addComponent<BoxCollider>().setTrigger(true);
        c.fail(*this, thing);
        ASSERT_TRUE(on(gm->MissionFailPanel));
        EXPECT_EQ(world.text("MissionFailPanel/Title"), "MISSION FAILED");
        EXPECT_EQ(gm->failReasonText->text(), c.line);
        // The right words on a hidden label would not help the player, so visibility is checked as
        // well.
        EXPECT_TRUE(gm->failReasonText->object().activeInHierarchy());
    }
}

// The reward is normally paid when the count runs out. Leaving earlier destroys the scene that
// counts, so the leaving call has to pay the rest of the promise itself and end the count.
TEST_F(Panels, LeavingDuringTheCashCountPaysTheAnnouncedRewardAtOnceAndOnlyOnce) {
    struct Case {
        const char* leave;
        bool complete;
    };
    // "next" appears only after completing.
    const Case cases[] = {
        {"restart", true}, {"home", true}, {"next", true}, {"restart", false}, {"home", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.leave) + (c.complete ? " after completing" : " after failing"));
        start(1);
        const int32_t before = cash(world.settings());
        if (c.complete)
            gm->GameComplete();
        else
            gm->GameFail();
        world.advanceFrames(3);
        // Without a pending reward the early exit would not be tested, so the case stops here if
        // the count has already ended.
        ASSERT_TRUE(gm->rewardPending());
        if (std::string(c.leave) == "home")
            gm->Homebutton();
        else
            gm->BUttonAction(c.leave);
        // Read before another frame runs, so the payment must have happened inside the leaving
        // call.
        const int32_t paid = cash(world.settings()) - before;
        if (c.complete) {
            EXPECT_EQ(paid, GameManager::kCompleteReward);
        } else {
            // The fail reward is random, so only its range is known here; the check below then
            // holds it to exactly this amount.
            EXPECT_GE(paid, GameManager::kFailRewardMin);
            EXPECT_LE(paid, GameManager::kFailRewardMax);
        }
        // Five seconds outlast the count as well as the loading panel shown by "next", so a second
        // payment from either would be seen.
        world.advance(5);
        EXPECT_EQ(cash(world.settings()) - before, paid) << "the count, had it run on, pays nothing more";
    }
}

// The opening has to stay silent whatever the music setting says, and the handover of the truck
// starts the music only if the setting allows it.
TEST_F(Panels, TheTruckLevelsOpenInSilenceAndThenPlayTheMusic) {
    for (int music : {1, 0})
        for (int level : {4, 10}) {
            SCOPED_TRACE("level " + std::to_string(level) + " music " + std::to_string(music));
            world.settings().setInt(SavedKeys::kMusic, music);
            // Loads the level without start(), because start() would run through the opening that
            // is examined here.
            gm = &world.loadGameplay(level, 0);
            const double opening = openingSeconds();
            for (int step = 0; step < 4; ++step) {
                // Four steps of a fifth look at 20, 40, 60 and 80 percent of the opening. For one
                // of 10 seconds that is 2, 4, 6 and 8; the advance after the loop then ends at
                // 10.2, just past the handover.
                world.advance(opening / 5);
                EXPECT_FALSE(gm->gp->isPlaying()) << "the music player, during the opening";
                for (AudioSource* source : gm->thisSources)
                    EXPECT_FALSE(source->isPlaying()) << "the level music, during the opening";
            }
            world.advance(opening / 5 + 0.2);
            ASSERT_TRUE(on(gm->truckControls)) << "the truck is handed over";
            EXPECT_EQ(gm->gp->isPlaying(), music == 1);
        }
}

// Pause silences the music in each case, so resume has to tell a radio the player switched off
// from one that was only paused.
TEST_F(Panels, PauseAndResumeKeepTheRadioAsThePlayerLeftIt) {
    struct Case {
        int taps;  // radio taps: 1 second track, 2 off, 3 first track
        bool playing;
    };
    for (Case c : {Case{1, true}, Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(c.taps);
        start(1);
        for (int i = 0; i < c.taps; ++i)
            gm->RadioButton();
        // Remembered before the pause, so resume can be held to the same track and not just to
        // some music.
        const AudioClipPtr track = gm->gp->clip();
        gm->BUttonAction("pause");
        EXPECT_FALSE(gm->gp->isPlaying());
        gm->BUttonAction("resume");
        EXPECT_EQ(gm->gp->isPlaying(), c.playing);
        EXPECT_EQ(gm->musicOff->activeSelf(), !c.playing) << "the OFF marker matches what is heard";
        if (c.playing) {
            EXPECT_EQ(gm->gp->clip(), track);
        }
    }
}

}  // namespace br

namespace br {
namespace {

// SETTINGS on the pause panel opens the settings over the frozen play: nothing runs on meanwhile
// (a fast-forward let go, the pause key, a held GO), what the settings change holds when play
// resumes, and BACK returns to the pause panel, still paused.
TEST_F(Panels, PauseToSettingsAndBackKeepsTheGamePaused) {
    start(1);
    gm->BUttonAction("pause");
    ASSERT_TRUE(world.tap("PausePanel/settings"));
    EXPECT_TRUE(on(gm->SettingsPanel));
    EXPECT_FALSE(on(gm->PausePanel));
    EXPECT_EQ(scale(), 0.0f);
    // A released fast-forward and the pause action both reach the manager while the settings are
    // up; neither may change the scale or bring the pause panel back in front.
    gm->FastForwardTrigger(false);
    gm->BUttonAction("pause");
    world.advance(0.5);
    EXPECT_EQ(scale(), 0.0f) << "nothing unfreezes play behind the settings";
    EXPECT_FALSE(reachable(GamePlayScene::kRaceButton));
    EXPECT_FALSE(reachable("PausePanel/resume"));

    ASSERT_TRUE(world.tap(SettingsPanelBuilder::kGameTab));
    ASSERT_TRUE(world.tap(SettingsPanelBuilder::kSchemeWheel));
    // The choice applies while the game is still paused, but the wheel itself is checked only
    // after resume, when the driving controls return.
    EXPECT_TRUE(Constants::steercontrol) << "the wheel at once";
    ASSERT_TRUE(world.tap("SettingPanel/back"));
    EXPECT_FALSE(on(gm->SettingsPanel));
    EXPECT_TRUE(on(gm->PausePanel));
    EXPECT_EQ(scale(), 0.0f);
    ASSERT_TRUE(world.tap("PausePanel/resume"));
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_TRUE(on(gm->controls->steerWheelUI)) << "the chosen scheme's controls are back";
    // The fallback of -1 matches neither scheme, so the check fails unless the choice was really
    // stored.
    EXPECT_EQ(world.settings().getInt(SavedKeys::kControlScheme, -1), kControlSchemeWheel);
}

// The camera slider over the pause moves the chase view at once, not only at the next level.
TEST_F(Panels, TheCameraDistanceSliderReachesTheChaseViewAtOnce) {
    start(1);
    gm->BUttonAction("pause");
    ASSERT_TRUE(world.tap("PausePanel/settings"));
    // The distance slider belongs to the game tab, so that tab is opened before the slider is
    // used.
    ASSERT_TRUE(world.tap(SettingsPanelBuilder::kGameTab));
    // The slider works in percent: 120 becomes a distance scale of 1.2.
    world.find(SettingsPanelBuilder::kCameraDistance)->getComponent<Slider>()->setValue(120);
    // Stops the test before the next line reads through either pointer.
    ASSERT_TRUE(CameraController::instance && CameraController::instance->smooth);
    EXPECT_FLOAT_EQ(CameraController::instance->smooth->distanceScale, 1.2f);
}

// A key changed in the settings over the pause shows on its driving button once play resumes; a
// phone shows no key at all.
TEST_F(Panels, TheKeyHintsOnTheDrivingButtonsFollowARebind) {
    start(1);
    // Reads the label afresh on each call, so the same lambda serves before and after the rebind.
    auto hint = [&] { return world.text(std::string(GamePlayScene::kRaceButton) + "/KeyHint"); };
    EXPECT_EQ(hint(), "W");
    gm->BUttonAction("pause");
    ASSERT_TRUE(world.tap("PausePanel/settings"));
    ASSERT_TRUE(world.tap(SettingsPanelBuilder::kKeysTab));
    // After this tap the panel waits for a key, and the next one pressed becomes the new binding.
    ASSERT_TRUE(world.tap("Key_Accelerate"));
    world.engine.input().keyDown('I');
    world.advanceFrames(1);
    world.engine.input().keyUp('I');
    world.advanceFrames(1);
    ASSERT_TRUE(world.tap("SettingPanel/back"));
    ASSERT_TRUE(world.tap("PausePanel/resume"));
    EXPECT_EQ(hint(), "I");

    // A second world with its own engine, because the phone flag is set before the level loads,
    // and the desktop world has already loaded its own.
    MenuWorld phone{FillSchedule::noFill(0.1)};
    phone.engine.app().setIsPhone(true);
    phone.loadGameplay(1, 0);
    EXPECT_EQ(phone.text(std::string(GamePlayScene::kRaceButton) + "/KeyHint"), "");
}

// A level starts in the stored control scheme; the in-game switch still changes it for the run.
TEST_F(Panels, PlayStartsInTheStoredControlScheme) {
    // Constants::steercontrol is static and outlives a level, so both schemes run in turn to show
    // that loading sets it either way and does not just keep the last value.
    for (int32_t scheme : {kControlSchemeButtons, kControlSchemeWheel}) {
        SCOPED_TRACE(scheme);
        // Stored before start(), because the level takes the scheme up as it begins.
        world.settings().setInt(SavedKeys::kControlScheme, scheme);
        start(1);
        EXPECT_EQ(Constants::steercontrol, scheme == kControlSchemeWheel);
        // Exactly one of the two sets of steering controls is showing, so the schemes cannot
        // overlap on screen.
        EXPECT_EQ(on(gm->controls->steerWheelUI), scheme == kControlSchemeWheel);
        EXPECT_EQ(on(gm->controls->steercontrols), scheme == kControlSchemeButtons);
    }
}

}  // namespace
}  // namespace br
