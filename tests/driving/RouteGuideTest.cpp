#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/GamePlayScene.h"
#include "driving/LeftJoystickPlayerController.h"
#include "driving/RouteGuide.h"
#include "gameplay/GameManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "support/SceneFixture.h"

using namespace br;

namespace {

// A bus level with the driver at the wheel and the objective read.
struct Guided : ::testing::Test, test::SceneFixture {
    GameManager* gm = nullptr;

    void start(int level) {
        gm = &loadGameplay(level, 0);
        auto* walker = gm->CharacterObj->getComponent<LeftJoystickPlayerController>();
        walker->getIn(*bus().findChild(LeftJoystickPlayerController::kDriveInTag));
        gm->ObjectiveOkBtnClick();
        advanceFrames(2);
    }
    SceneObject& bus() const { return *gm->selectedVehicle; }
    RouteGuide& guide() const { return *find("RouteGuide")->getComponent<RouteGuide>(); }
    // Stands the bus still at `at`, facing `yaw` degrees (0 along +Z), and runs a frame.
    void standAt(const Vector3& at, float yaw) {
        bus().getComponent<Rigidbody>()->setVelocity({0, 0, 0});
        bus().transform().setPositionAndRotation(at, Quat::euler(0, yaw, 0));
        advanceFrames(1);
    }
    bool shows(const Ref<SceneObject>& o) const { return o && o->activeInHierarchy(); }
};

TEST_F(Guided, EveryBusLevelIsGuidedFromItsFirstTargetToItsFinalStop) {
    for (int level : {1, 2, 3, 5, 6, 7, 8, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        start(level);
        const RouteGuide::Level* route = guide().currentLevel();
        ASSERT_NE(route, nullptr);
        EXPECT_EQ(route->root.get(), gm->LevelsParent->child(static_cast<size_t>(level - 1)));
        ASSERT_GE(route->targets.size(), 2u);
        // The way ends at the final stop, and the guide starts at the first target still to do.
        EXPECT_EQ(route->targets.back()->parent()->name(), "FinalStop");
        SceneObject* first = nullptr;
        for (const Ref<SceneObject>& t : route->targets)
            if (t && t->activeInHierarchy()) {
                first = t.get();
                break;
            }
        EXPECT_EQ(guide().nextTarget(), first);
        EXPECT_GT(guide().distanceToNext(), 0.0f);
        // Only this level's route is on the map.
        ASSERT_TRUE(route->mapRoute);
        EXPECT_TRUE(route->mapRoute->activeInHierarchy());
        for (const RouteGuide::Level& other : guide().levels)
            if (&other != route && other.mapRoute) {
                EXPECT_FALSE(other.mapRoute->activeSelf()) << other.root->name();
            }
    }
}

TEST_F(Guided, TheArrowTurnsTowardsTheNextTargetAndReadsItsDistance) {
    start(1);
    SceneObject* target = guide().nextTarget();
    ASSERT_NE(target, nullptr);
    const Vector3 t = target->transform().position();
    struct Case {
        const char* where;
        Vector3 busOffset;
        float yaw;
        float bearing;
    };
    // The target 40 m to the bus's right, to its left, straight ahead and behind it.
    for (const Case c :
         {Case{"right", {-40, 0, 0}, 0, 90}, Case{"left", {40, 0, 0}, 0, -90},
          Case{"ahead", {0, 0, -40}, 0, 0}, Case{"behind, facing west", {40, 0, 0}, 90, 180}}) {
        SCOPED_TRACE(c.where);
        standAt(t + c.busOffset + Vector3(0, 0.4f, 0), c.yaw);
        EXPECT_EQ(guide().nextTarget(), target);
        EXPECT_NEAR(guide().distanceToNext(), 40, 1.0f);
        EXPECT_NEAR(std::abs(Mathf::deltaAngle(guide().bearingToNext(), c.bearing)), 0, 3.0f);
        EXPECT_EQ(guide().distanceText->text(),
                  std::to_string(static_cast<int>(std::lround(guide().distanceToNext()))) + " m");
        // Screen rotation is counter-clockwise for a positive angle: a target on the right turns
        // the arrow clockwise.
        const float arrowTurn = guide().arrow->transform().localEulerAngles().z;
        EXPECT_NEAR(std::abs(Mathf::deltaAngle(arrowTurn, -c.bearing)), 0, 3.0f) << arrowTurn;
    }
    // The bus's dot sits on the map where the bus is, the target's where the target is.
    const RouteGuide::Level& route = *guide().currentLevel();
    const Vector3 b = bus().transform().position();
    const Vector2 dot = guide().busDot->referenceRect().center();
    EXPECT_NEAR(dot.x, route.mapOrigin.x + b.x * route.mapScale, 0.5f);
    EXPECT_NEAR(dot.y, route.mapOrigin.y + b.z * route.mapScale, 0.5f);
    const Vector2 goal = guide().targetDot->referenceRect().center();
    EXPECT_NEAR(goal.x, route.mapOrigin.x + t.x * route.mapScale, 0.5f);
    EXPECT_NEAR(goal.y, route.mapOrigin.y + t.z * route.mapScale, 0.5f);
}

TEST_F(Guided, PassingACheckpointMovesTheGuideOnAndNothingIsShownOnceAllIsDone) {
    start(1);
    const RouteGuide::Level& route = *guide().currentLevel();
    SceneObject* first = guide().nextTarget();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->name(), "CheckPoint1");
    // Driven through: the checkpoint switches itself off and the guide points past it.
    standAt(first->transform().position() - Vector3(0, 1.7f, 0), first->transform().eulerAngles().y);
    advanceFrames(2);
    EXPECT_FALSE(first->activeSelf());
    ASSERT_NE(guide().nextTarget(), nullptr);
    EXPECT_NE(guide().nextTarget(), first);
    EXPECT_EQ(guide().nextTarget(), route.targets[1].get());

    // A gate stays up: the bus inside its opening is what counts.
    for (size_t i = 0; i < route.targets.size(); ++i) {
        SceneObject* t = route.targets[i].get();
        if (t->name().rfind("Gate", 0) != 0) continue;
        for (size_t j = 0; j < i; ++j)
            route.targets[j]->setActive(false);
        advanceFrames(1);
        ASSERT_EQ(guide().nextTarget(), t);
        standAt(t->transform().position() + Vector3(0, 0.4f, 0), t->transform().eulerAngles().y);
        EXPECT_TRUE(t->activeSelf());
        EXPECT_NE(guide().nextTarget(), t) << "the gate passed is still shown";
    }

    // Served stops switch their zones off; with the final stop done there is nothing to show.
    for (const Ref<SceneObject>& t : route.targets)
        t->setActive(false);
    advanceFrames(1);
    EXPECT_EQ(guide().nextTarget(), nullptr);
    EXPECT_LT(guide().distanceToNext(), 0.0f);
    EXPECT_FALSE(guide().arrow->object().activeSelf());
    EXPECT_FALSE(guide().distanceText->object().activeSelf());
}

TEST_F(Guided, ACheckpointDrivenRoundSaysItWasMissedAndTheArrowSaysTurnBack) {
    start(1);
    SceneObject* first = guide().nextTarget();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->name(), "CheckPoint1");
    const size_t index = 0;
    const Vector3 way = guide().currentLevel()->roadHeading.at(index);
    ASSERT_GT(glm::length(way), 0.9f);
    const Vector3 beside = Vector3{way.z, 0, -way.x} * 9.0f;
    const Vector3 at = first->transform().position() - Vector3(0, 1.7f, 0) + beside;
    const float yaw = std::atan2(way.x, way.z) * Mathf::kRad2Deg;
    UiSystem& ui = *UiSystem::of(engine);
    const struct {
        const char* where;
        float past;  // metres past the checkpoint along the road
        bool missed;
    } cases[] = {{"coming up beside it", -10, false},
                 {"level with it", 0, false},
                 {"a bus's nose past it", RouteGuide::kMissedMetres - 1, false},
                 {"well past it", RouteGuide::kMissedMetres + 4, true},
                 {"back before it", -5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        ui.toast().hide();
        standAt(at + way * c.past, yaw);
        EXPECT_TRUE(first->activeSelf()) << "driven round, not through";
        EXPECT_EQ(guide().nextTarget(), first);
        EXPECT_EQ(guide().missedNext(), c.missed);
        if (c.missed) {
            EXPECT_EQ(guide().distanceText->text(), "turn back");
            EXPECT_TRUE(ui.toast().visible());
            EXPECT_EQ(ui.toast().text(), "Checkpoint missed \u2014 turn back");
            // Said once, not every frame.
            ui.toast().hide();
            advanceFrames(1);
            EXPECT_FALSE(ui.toast().visible());
            // The arrow points back to it.
            EXPECT_GT(std::abs(guide().bearingToNext()), 90.0f);
        } else {
            EXPECT_NE(guide().distanceText->text(), "turn back");
            EXPECT_FALSE(ui.toast().visible());
        }
    }
}

TEST_F(Guided, ThePauseSwitchHidesTheGuideAndTheChoiceOutlivesTheLevel) {
    start(1);
    ASSERT_TRUE(guide().shown());
    EXPECT_TRUE(shows(guide().hud));
    ASSERT_TRUE(guide().toggle);
    EXPECT_TRUE(guide().toggle->isOn());

    // The switch on the pause panel, pressed as a player would.
    gm->PausePanel->setActive(true);
    advanceFrames(1);
    ui().layout();
    const Vector2 at = guide().toggle->screenCenter();
    ui().pointerDown(3, at);
    ui().pointerUp(3, at);
    advanceFrames(1);
    EXPECT_FALSE(guide().toggle->isOn());
    EXPECT_FALSE(shows(guide().hud));
    EXPECT_EQ(settings().getInt(RouteGuide::kShownKey, 1), 0);

    // The next level starts with it off, and the switch says so.
    gm->PausePanel->setActive(false);
    start(2);
    EXPECT_FALSE(guide().shown());
    EXPECT_FALSE(shows(guide().hud));
    EXPECT_FALSE(guide().toggle->isOn());
    guide().setShown(true);
    advanceFrames(1);
    EXPECT_TRUE(shows(guide().hud));
    EXPECT_TRUE(guide().toggle->isOn());
    EXPECT_EQ(settings().getInt(RouteGuide::kShownKey, 0), 1);
}

}  // namespace
