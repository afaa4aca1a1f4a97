/*
 * Plays truck levels from the opening cut scene to the final panel, placing the truck in trigger
 * volumes instead of driving it. start() must come first, because the other helpers read the
 * pointers it sets. A test then waits out the opening, whose length is read from its timeline, and
 * moves the truck to the drop points, the checkpoints or the water. Timed steps are checked
 * shortly before and after they are due, which pins down the moment they happen.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/LevelData.h"
#include "gameplay/CheckPointController.h"
#include "gameplay/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/TimelinePlayer.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "support/SceneFixture.h"
#include "world/AnimalTruckController.h"

using namespace br;

namespace {

// A truck level from its opening cut scene on, with the truck moved by hand.
struct TruckLevel : ::testing::Test, test::SceneFixture {
    // Null until start() has run, and fetched again for each level a test loads.
    GameManager* gm = nullptr;
    AnimalTruckController* truck = nullptr;
    CheckPointController* route = nullptr;
    double opening = 0;

    void start(int level) {
        // A completed level leaves the time scale at 0, and the next level in a loop would then
        // stand still.
        engine.setTimeScale(1);
        gm = &loadGameplay(level, 0);
        truck = AnimalTruckController::instance.get();
        route = CheckPointController::instance.get();
        // A failure here ends start() only, not the test that called it.
        ASSERT_NE(truck, nullptr);
        ASSERT_NE(route, nullptr);
        // Point 0 is the pick-up and point 1 the drop; the tests index both without checking.
        ASSERT_EQ(route->dropPointsAnimals.size(), 2u);
        opening =
            gm->allCutScenes[static_cast<size_t>(level - 1)]->getComponent<TimelinePlayer>()->duration();
    }
    // A missing object counts as off in the two forms that can be null.
    static bool on(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }
    static bool on(const SceneObject* o) { return o && o->activeInHierarchy(); }
    static bool on(const SceneObject& o) { return o.activeInHierarchy(); }
    SceneObject& point(size_t i) { return *route->dropPointsAnimals[i]; }
    Rigidbody& body() { return *gm->animalTruck->getComponent<Rigidbody>(); }
    // Puts the truck inside a volume; the next physics steps report it.
    void driveInto(const SceneObject& volume) {
        gm->animalTruck->transform().setPosition(volume.transform().position() - Vector3(0, 1.5f, 0));
        advanceFrames(2);
    }
    // Gives null for a missing group, which on() then reads as off.
    SceneObject* herd(const Ref<SceneObject>& group, size_t i) { return group ? group->child(i) : nullptr; }
    // Any level but 4 gets the level 7 group, so level 10 uses that one as well.
    const Ref<SceneObject>& truckHerd(int level) {
        return level == 4 ? truck->level4Animals : truck->level7Animals;
    }
    const Ref<SceneObject>& managerHerd(int level) {
        return level == 4 ? gm->level4Animals : gm->level7Animals;
    }
};

}  // namespace

TEST_F(TruckLevel, TheTruckIsHandedOverOnlyWhenTheOpeningHasRunItsLength) {
    for (int level : {4, 10}) {
        SCOPED_TRACE(level);
        start(level);
        EXPECT_TRUE(on(gm->cinematicCam));
        EXPECT_FALSE(on(gm->truckControls));
        EXPECT_FALSE(on(point(0)));
        EXPECT_FALSE(on(truckHerd(level)));
        // The checks stand 0.1 s before the end of the opening and 0.05 s after it.
        advance(opening - 0.1);
        EXPECT_FALSE(on(gm->truckControls));
        EXPECT_TRUE(on(gm->cinematicCam));
        advance(0.15);
        EXPECT_TRUE(on(gm->truckControls));
        EXPECT_FALSE(on(gm->cinematicCam));
        EXPECT_TRUE(on(truckHerd(level)));
        EXPECT_TRUE(on(point(0)));
        EXPECT_FALSE(on(point(1)));
        EXPECT_EQ(truck->sliderAnim->state(), "closed");
    }
}

TEST_F(TruckLevel, PickUpThenDropFreezesTheTruckEachTimeAndCompletesTwoSecondsAfterTheDrop) {
    for (int level : {4, 10}) {
        SCOPED_TRACE(level);
        start(level);
        advance(opening + 0.1);

        // At the pick-up, the first part of the truck's herd goes off and the manager's matching
        // part comes on. The truck is held kinematic under the black picture and is free again
        // within a second.
        driveInto(point(0));
        EXPECT_EQ(truck->animalDrop, 1);
        EXPECT_FALSE(on(herd(truckHerd(level), 0)));
        EXPECT_TRUE(on(herd(managerHerd(level), 0)));
        EXPECT_FALSE(on(point(0)));
        EXPECT_TRUE(on(point(1)));
        EXPECT_TRUE(on(gm->blackImage));
        EXPECT_TRUE(body().isKinematic());
        advance(1.0);
        EXPECT_FALSE(body().isKinematic());
        EXPECT_FALSE(on(gm->blackImage));

        driveInto(point(1));
        EXPECT_FALSE(on(herd(truckHerd(level), 1)));
        EXPECT_TRUE(on(herd(managerHerd(level), 1)));
        EXPECT_FALSE(on(point(1)));
        EXPECT_TRUE(body().isKinematic());
        // At 1.9 s the truck is free but the level is not yet complete; 0.15 s more passes the
        // two-second mark, and the panel comes up with time stopped.
        advance(1.9);
        EXPECT_FALSE(body().isKinematic());
        EXPECT_FALSE(on(gm->MissioncompletePanel));
        advance(0.15);
        EXPECT_TRUE(on(gm->MissioncompletePanel));
        EXPECT_EQ(engine.time().timeScale, 0.0f);
    }
}

TEST_F(TruckLevel, WaterDuringTheWaitAfterTheDropFailsFirstAndTheCompletionNeverComes) {
    start(4);
    advance(opening + 0.1);
    driveInto(point(0));
    advance(1.0);
    driveInto(point(1));
    advance(1.2);
    // Child 3 is level 4, as the children count from 0.
    SceneObject* water = gm->LevelsParent->child(3)->findDescendant("Water1");
    ASSERT_NE(water, nullptr);
    gm->animalTruck->transform().setPosition(water->transform().position());
    advanceFrames(2);
    EXPECT_TRUE(on(gm->MissionFailPanel));
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    // About 0.8 s of the wait was left when the truck reached the water. Five more seconds must
    // not bring the completion.
    advance(5);
    EXPECT_FALSE(on(gm->MissioncompletePanel));
}

TEST_F(TruckLevel, ACheckpointSoundsForHalfASecondAndAnotherSoonAfterIsCutShortByTheFirst) {
    start(4);
    advance(opening + 0.1);
    SceneObject* route4 = gm->LevelsParent->child(3)->findChild("Route");
    SceneObject* first = route4->findChild("CheckPoint1");
    SceneObject* second = route4->findChild("CheckPoint2");
    ASSERT_TRUE(first && second);
    driveInto(*first);
    EXPECT_FALSE(on(first));
    EXPECT_TRUE(on(gm->checkpointSound));
    advance(0.2);
    driveInto(*second);
    EXPECT_TRUE(on(gm->checkpointSound));
    // Both checkpoints share one sound object. The first one's half second runs out now and
    // switches it off, though the second was reached only 0.3 s ago.
    advance(0.3);  // 0.5 s after the first checkpoint
    EXPECT_FALSE(on(gm->checkpointSound));
}

// The opening's first picture is the herd waiting in its pen, close up and in the middle of the
// screen, not a stretch of the route seen from high above.
TEST_F(TruckLevel, TheOpeningOpensOnTheHerdInItsPen) {
    for (int level : {4, 10}) {
        SCOPED_TRACE(level);
        start(level);
        advanceFrames(1);
        ASSERT_TRUE(on(gm->cinematicCam));
        const Vector3 pen =
            test::shippedContent().levels[static_cast<size_t>(level - 1)].truck->pickUp.center;
        const Transform& cam = gm->cinematicCam->transform();
        const Vector3 toPen = pen - cam.position();
        EXPECT_LT(glm::length(toPen), 30.0f);
        // Both vectors have length 1, so their dot product is the cosine of the angle between
        // them. Above cos(10 degrees), about 0.985, the pen is less than 10 degrees off the
        // camera's axis.
        EXPECT_GT(glm::dot(glm::normalize(toPen), cam.forward()), std::cos(10 * Mathf::kDeg2Rad))
            << "the pen is off the middle of the picture";
    }
}
