/*
 * Puts a bus in a loaded gameplay scene in front of a wall and checks what a stuck driver gets:
 * the bump, the reset prompt, the return to the road and the shake of the view. The fixture seats
 * the driver and places the wall before each test. The tests then hold GO through GameControl, let
 * time run and read BlockedHelp and the bus's BumpSensor. GO stays held across these waits, so the
 * order of holding, waiting and tapping decides what each check sees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/LevelData.h"
#include "driving/BlockedHelp.h"
#include "driving/GameControl.h"
#include "driving/LeftJoystickPlayerController.h"
#include "gameplay/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/SceneWalk.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/Vehicle.h"
#include "support/SceneFixture.h"
#include "support/ShippedContent.h"

using namespace br;

namespace {

// Level 1 with the driver at the wheel, and a wall across the road a little ahead of the bus.
struct Blocked : ::testing::Test, test::SceneFixture {
    GameManager* gm = nullptr;
    SceneObject* wall = nullptr;

    void SetUp() override {
        ASSERT_TRUE(test::shippedContentLoads()) << test::shippedContentResult().errorText();
        gm = &loadGameplay(1, 0);
        auto* walker = gm->CharacterObj->getComponent<LeftJoystickPlayerController>();
        walker->getIn(*bus().findChild(LeftJoystickPlayerController::kDriveInTag));
        gm->ObjectiveOkBtnClick();
        advance(1);
        // Measured after the second above, from where the bus then stands. The wall is 1 m thick,
        // so its near face is 11.5 m from the bus's origin, and raising its centre by half its 3 m
        // height puts its foot level with that origin.
        const Vector3 ahead = bus().transform().position() + bus().transform().forward() * 12.0f;
        wall = &engine.createObject("Wall");
        wall->transform().setPositionAndRotation(ahead + Vector3(0, 1.5f, 0), bus().transform().rotation());
        wall->addComponent<BoxCollider>().setSize({14, 3, 1});
    }
    SceneObject& bus() const { return *gm->selectedVehicle; }
    BlockedHelp& help() const { return *BlockedHelp::instance; }
    BumpSensor& sensor() const { return *bus().getComponent<BumpSensor>(); }
    void holdGo(bool on) {
        if (on)
            GameControl::instance->RaceButtonPressed();
        else
            GameControl::instance->RaceButtonReleased();
    }
    // Press and release use the same pointer id at the button's centre, and the frame after them
    // lets the click take effect. The button must exist, so the tests assert that the prompt shows
    // before tapping.
    void tap(const char* name) {
        UiElement* button = find(name)->getComponent<UiElement>();
        ui().pointerDown(7, button->screenCenter());
        ui().pointerUp(7, button->screenCenter());
        advanceFrames(1);
    }
};

TEST_F(Blocked, AWallBumpsTheBusAndAfterStandingAgainstItWithGoHeldThePromptShows) {
    holdGo(true);
    // Stops at the first bump. The cap of 600 frames makes a bus that never arrives fail the next
    // assertion instead of looping forever.
    for (int frame = 0; frame < 600 && sensor().bumps == 0; ++frame)
        advanceFrames(1);
    ASSERT_GE(sensor().bumps, 1) << "the bus ran into the wall at speed";
    ASSERT_TRUE(sensor().bumpSound);
    EXPECT_TRUE(sensor().bumpSound->isPlaying()) << "the bump is heard";
    advance(1);
    EXPECT_LT(std::fabs(bus().getComponent<Vehicle>()->speed()), BlockedHelp::kStandingSpeed);
    // Standing against it, GO held: not yet, then the prompt.
    EXPECT_FALSE(help().prompting());
    // With the second already waited, this is kBlockedSeconds - 0.5 after the bump, too early even
    // if the count began at the impact. The 2 s below bring it to kBlockedSeconds + 1.5, which
    // leaves the bus 1.5 s to come to rest.
    advance(BlockedHelp::kBlockedSeconds - 1.5);
    EXPECT_FALSE(help().prompting());
    advance(2);
    ASSERT_TRUE(help().prompting());
    EXPECT_TRUE(find("ResetBtn") != nullptr);

    // RESET: back at the start of the road (no checkpoint passed yet), facing the route, stopped.
    const LevelData& level = test::shippedContent().level(1);
    tap("ResetBtn");
    EXPECT_FALSE(help().prompting());
    const Vector3 at = bus().transform().position();
    EXPECT_NEAR(at.x, level.busStart.position.x, 0.5f);
    EXPECT_NEAR(at.z, level.busStart.position.z, 0.5f);
    // deltaAngle takes the short way round, so headings of 359.5 and 0.5 degrees count as 1 apart,
    // not 359.
    EXPECT_NEAR(std::fabs(Mathf::deltaAngle(bus().transform().eulerAngles().y, level.busStart.yawDegrees)), 0,
                1.0f);
    EXPECT_LT(glm::length(bus().getComponent<Rigidbody>()->velocity()), 0.5f);
}

TEST_F(Blocked, ResetPutsTheBusOnTheLaneAtTheLastCheckpointPassedFacingTheRoad) {
    const BlockedHelp::Level* level = nullptr;
    // The help holds an entry for more than one level's worth of data, so the one in play is
    // picked by its active root.
    for (const BlockedHelp::Level& l : help().levels)
        if (l.root && l.root->activeInHierarchy()) level = &l;
    ASSERT_NE(level, nullptr);
    ASSERT_FALSE(level->checkpoints.empty());
    // Passed: the checkpoint has switched itself off.
    level->checkpoints.front()->setActive(false);
    holdGo(true);
    // Six seconds to reach the wall and come to rest, then the full wait for the prompt.
    advance(6 + BlockedHelp::kBlockedSeconds);
    ASSERT_TRUE(help().prompting());
    tap("ResetBtn");
    const BlockedHelp::Resume& want = level->atCheckpoint.front();
    const Vector3 cp = level->checkpoints.front()->transform().position();
    const Vector3 at = bus().transform().position();
    // Height is left out. GO is still held, but tap runs just one frame, so the bus has hardly
    // left the spot it was put on.
    EXPECT_LT(glm::length(Vector2{at.x - want.position.x, at.z - want.position.z}), 0.5f);
    // Beside the checkpoint on the right-hand lane, facing on along the road.
    EXPECT_LT(glm::length(Vector2{at.x - cp.x, at.z - cp.z}), 4.0f);
    EXPECT_NEAR(std::fabs(Mathf::deltaAngle(bus().transform().eulerAngles().y, want.yawDegrees)), 0, 1.0f);
    // Driving on from there works: the wall is behind.
    advance(3);
    EXPECT_GT(bus().getComponent<Vehicle>()->speed(), 2.0f);
    EXPECT_FALSE(help().prompting());
}

TEST_F(Blocked, ABumpShakesTheViewALittleAndItComesBackToRest) {
    advance(2);
    Camera* front = nullptr;
    // Picks the camera drawn last to the screen: those rendering into a texture are passed over,
    // and the greatest depth wins.
    for (Camera* c : activeComponents<Camera>(engine))
        if (c->targetTexture().empty() && (!front || c->depth() > front->depth())) front = c;
    ASSERT_NE(front, nullptr);
    const Vector3 rest = front->transform().position();
    help().shake();
    float widest = 0;
    // The widest offset over the whole shake is kept, because a single frame could catch the view
    // passing through its rest position.
    for (int frame = 0; frame < test::framesFor(BlockedHelp::kShakeSeconds, frameStep); ++frame) {
        advanceFrames(1);
        widest = std::max(widest, distance(front->transform().position(), rest));
    }
    EXPECT_GT(widest, 0.02f) << "the view did not shake";
    EXPECT_LE(widest, BlockedHelp::kShakeMetres * 1.2f) << "a small shake, not a jump";
    advance(0.5);
    EXPECT_LT(distance(front->transform().position(), rest), 0.01f) << "the view did not come back";
}

TEST_F(Blocked, NoPromptWhileTheDrivingControlsAreAwayOrTheGameStandsStill) {
    holdGo(true);
    advance(6);
    const struct {
        const char* what;
        // True brings on the condition that must hold the prompt back, false undoes it. That is
        // why the controls and GO take the opposite of the flag.
        void (*set)(Blocked&, bool);
    } cases[] = {
        {"the controls hidden (a stop, a cut scene)",
         [](Blocked& t, bool on) { t.gm->BusControlObjects[0]->setActive(!on); }},
        {"the game frozen under a result panel",
         [](Blocked& t, bool on) { t.engine.setTimeScale(on ? 0 : 1); }},
        {"GO let go", [](Blocked& t, bool on) { t.holdGo(!on); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(*this, true);
        // Longer than the prompt needs, so it would show if the condition did not stop it. No
        // frame runs between undoing one case and setting the next, so nothing can appear in
        // between.
        advance(BlockedHelp::kBlockedSeconds + 1);
        EXPECT_FALSE(help().prompting());
        c.set(*this, false);
    }
}

}  // namespace
