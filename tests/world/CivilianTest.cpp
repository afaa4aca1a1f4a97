/*
 * Checks pedestrians that stop for a bus close by, walk on when it draws away and fall when it
 * hits them. A test builds walkers, hands them the bus through start(), places it along x and runs
 * a frame, so the distance between the two decides what happens. All walkers share the static flag
 * GameManager::triggerWalker: stopping sets it and a release clears it, so one pedestrian can
 * affect another. Knocks are passed straight to onContact, and getting up again is timed in real
 * seconds.
 */
#include <gtest/gtest.h>

#include <string>

#include "gameplay/GameManager.h"
#include "platform/PlatformServices.h"
#include "platform/animation/Animator.h"
#include "platform/animation/PathMover.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "support/Advance.h"
#include "world/CivilianController.h"

using namespace br;

namespace {

// Pedestrians on the x axis walking paths along z, and a bus that the test places by hand.
struct Civilians : ::testing::Test {
    Engine engine;
    PlatformServices services{engine};
    SceneObject& bus = engine.createObject("Bus");

    // The parts of one pedestrian. The pointers own nothing and hold only as long as the fixture's
    // engine.
    struct Walker {
        SceneObject* object;
        CivilianController* civilian;
        PathMover* mover;
        Animator* animator;
        AudioSource* sound;
        Rigidbody* body;
    };

    void SetUp() override {
        // The flag is static and outlives the engine, so a stop in one test would otherwise carry
        // over into the next.
        GameManager::triggerWalker = false;
        bus.setTag("Player");
    }

    // The path runs from z = 0 to z = 200 at the given x, and the pedestrian starts on its first
    // point. The controller is added last, when the components it works with are in place.
    Walker walker(const std::string& name, float x) {
        SceneObject& path = engine.createObject(name + "Path");
        for (int i = 0; i < 2; ++i)
            engine.createObject("Waypoint" + std::to_string(i), &path)
                .transform()
                .setPosition({x, 0, static_cast<float>(i) * 200});
        SceneObject& o = engine.createObject(name);
        o.transform().setPosition({x, 0, 0});
        PathMover& mover = o.addComponent<PathMover>();
        mover.setPath(&path);
        mover.setSpeed(0.001f);  // as good as standing, so distances stay what the test set
        Animator& animator = o.addComponent<Animator>();
        Rigidbody& body = o.addComponent<Rigidbody>();
        body.setKinematic(true);
        body.setUseGravity(false);
        o.addComponent<CapsuleCollider>();
        AudioSource& sound = o.addComponent<AudioSource>();
        sound.setClip(AudioClip::make("hey", 5));
        CivilianController& civilian = o.addComponent<CivilianController>();
        return {&o, &civilian, &mover, &animator, &sound, &body};
    }

    // Runs the first frames and hands every pedestrian the bus.
    void start(std::initializer_list<Walker> walkers) {
        // The bus may still stand at the origin during these frames, right on a walker at x = 0.
        // Handing it over afterwards keeps that from counting as a stop.
        test::advanceFrames(engine, 2);
        for (const Walker& w : walkers)
            w.civilian->playerObj = &bus;
    }
    void busAtX(float x) { bus.transform().setPosition({x, 0, 0}); }
    void frame() { test::advanceFrames(engine, 1); }
    // Both signs must hold, so a false result means only that at least one is gone. Tests that
    // need the walker to be moving check the mover as well.
    static bool stopped(const Walker& w) { return w.animator->getBool("isStop") && !w.mover->enabled(); }
};

}  // namespace

TEST_F(Civilians, NothingHappensBeforeTheBusIsKnown) {
    Walker a = walker("A", 0);
    test::advanceFrames(engine, 2);
    // Close enough to stop a pedestrian that knows the bus; here playerObj was not set.
    busAtX(1);
    frame();
    EXPECT_FALSE(a.animator->getBool("isStop"));
    EXPECT_TRUE(a.mover->enabled());
}

TEST_F(Civilians, ABusCloseByStopsThePedestrianFacingItAndSetsTheSharedFlag) {
    Walker a = walker("A", 0);
    start({a});
    bus.transform().setPosition({-5, 0, 3});
    frame();
    EXPECT_TRUE(stopped(a));
    EXPECT_TRUE(a.body->isKinematic());
    EXPECT_TRUE(GameManager::triggerWalker);
    const Vector3 facing = a.object->transform().forward();
    // The bus is at (-5, 0, 3) from the pedestrian, sqrt(34) or about 5.83 m away, so the unit
    // vector towards it has x = -0.857.
    EXPECT_NEAR(facing.x, -5 / std::sqrt(34.0f), 1e-3f);
    EXPECT_NEAR(facing.y, 0, 1e-4f);
}

TEST_F(Civilians, DistanceDecidesBetweenStopReleaseAndNothing) {
    // Each walker is first stopped with the bus at 3 m and then sees the distance in the table.
    // From 10 to 18 m, both ends included, it is released; nearer or farther it stays as it was.
    // So true at 60 means that the stop was kept, not that a bus so far away would cause one.
    struct Case {
        float distance;
        bool stoppedAfter;
    } cases[] = {{0.5f, true}, {8, true},   {8.5f, true},   {9.99f, true}, {10, false},
                 {14, false},  {18, false}, {18.01f, true}, {60, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Walker a = walker("A" + std::to_string(c.distance), 1000);
        a.civilian->playerObj = &bus;
        test::advanceFrames(engine, 2);
        a.civilian->playerObj = &bus;
        busAtX(1000 + 3);
        frame();
        ASSERT_TRUE(stopped(a));
        busAtX(1000 + c.distance);
        frame();
        EXPECT_EQ(stopped(a), c.stoppedAfter);
        // The next case needs a fresh start: this walker must no longer touch the shared flag, and
        // a case without a release leaves the flag set.
        a.object->setActive(false);
        GameManager::triggerWalker = false;
    }
}

TEST_F(Civilians, AStoppedPedestrianStaysStandingWhenAnotherClearsTheFlag) {
    // B runs before A in every frame, so B sees the flag first.
    Walker b = walker("B", 30);
    Walker a = walker("A", 0);
    start({a, b});
    // A is 5 m from the bus and stops. B, at 25 m, is beyond the release band and leaves the flag
    // alone.
    busAtX(5);
    frame();
    ASSERT_TRUE(stopped(a));

    // Both are in the release band now; B clears the flag before A looks at it.
    busAtX(16);
    // B is 14 m away and A 16 m. Once B has cleared the flag, A finds nothing to release it and
    // keeps standing.
    frame();
    EXPECT_FALSE(GameManager::triggerWalker);
    EXPECT_TRUE(b.mover->enabled());
    EXPECT_TRUE(stopped(a));
    busAtX(300);
    test::advanceFrames(engine, 100);
    EXPECT_TRUE(stopped(a));

    // It walks again only after the bus comes close once more and leaves to the release band.
    busAtX(3);
    frame();
    // A is now at 12 m, inside the band, while B at 42 m is outside it and cannot clear the flag
    // first.
    busAtX(-12);
    frame();
    EXPECT_FALSE(stopped(a));
    EXPECT_TRUE(a.mover->enabled());
}

TEST_F(Civilians, WhileOneStandsByTheBusAnotherInTheReleaseBandIsResumedEveryFrame) {
    Walker a = walker("A", 0);
    Walker b = walker("B", 19);
    start({a, b});
    busAtX(4);  // A at 4, B at 15
    frame();
    // B is put into the stopped state by hand, so that one frame shows the release at work. A was
    // created first and sets the flag again in that frame before B looks at it.
    b.mover->setEnabled(false);
    b.animator->setBool("isStop", true);
    frame();
    EXPECT_TRUE(stopped(a));
    EXPECT_TRUE(b.mover->enabled());
    EXPECT_FALSE(b.animator->getBool("isStop"));
}

TEST_F(Civilians, TheStopSoundPlaysOncePerStop) {
    Walker a = walker("A", 0);
    start({a});
    busAtX(4);
    frame();
    ASSERT_TRUE(a.sound->isPlaying());
    test::advanceFrames(engine, 25);
    // Still the same playback: it was not started again while the bus stood by.
    EXPECT_NEAR(a.sound->playbackPosition(), 25 * test::kFrameStep, 0.03f);

    // Inside the release band, which also clears audioPlay and so lets the next stop sound again.
    busAtX(12);
    frame();
    EXPECT_FALSE(a.civilian->audioPlay);
    busAtX(4);
    frame();
    EXPECT_LT(a.sound->playbackPosition(), 0.03f);
}

TEST_F(Civilians, APedestrianWithoutSoundStillStopsAndFacesTheBus) {
    Walker a = walker("A", 0);
    a.object->getComponent<AudioSource>()->setEnabled(false);
    start({a});
    // Cleared after the first frames, so that a reference the controller took up on starting is
    // gone before the bus arrives.
    a.civilian->audioSource.clear();
    busAtX(4);
    frame();
    EXPECT_TRUE(stopped(a));
}

namespace {

// A knock from the bus, as the physics reports it.
void knock(Civilians& f, CivilianController& civilian) {
    // The bus gets its hull at the first knock, and later knocks use the same one.
    BoxCollider& hull = f.bus.getComponent<BoxCollider>() ? *f.bus.getComponent<BoxCollider>()
                                                          : f.bus.addComponent<BoxCollider>();
    Contact contact;
    contact.collider = &hull;
    civilian.onContact(contact);
}

}  // namespace

TEST_F(Civilians, AKnockedPedestrianLiesForFourAndAHalfRealSecondsWhateverTheTimeScale) {
    for (float scale : {0.0f, 1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        // The previous round left its own scale behind; the new walker starts up at normal speed.
        engine.setTimeScale(1);
        Walker a = walker("A" + std::to_string(scale), 0);
        start({a});
        // Too far away for the distance rule, so what follows comes from the knock alone.
        busAtX(500);
        knock(*this, *a.civilian);
        EXPECT_TRUE(a.civilian->collided);
        EXPECT_FALSE(a.body->isKinematic());
        EXPECT_TRUE(a.animator->getBool("isDeath"));
        EXPECT_FALSE(a.mover->enabled());
        engine.setTimeScale(scale);
        // 4.4 s is just short of the 4.5 s limit and 4.52 s just past it. In game time that would
        // be 0 at scale 0 and about 9 s at scale 2, so only a real-time wait passes all three
        // rounds.
        test::advance(engine, 4.4);
        EXPECT_TRUE(a.civilian->collided);
        test::advance(engine, 0.12);
        EXPECT_FALSE(a.civilian->collided);
        EXPECT_FALSE(a.animator->getBool("isDeath"));
        EXPECT_TRUE(a.mover->enabled());
        EXPECT_TRUE(a.mover->isMoving());
        // The next walker is built on the same spot, so this one is taken out of the scene.
        a.object->setActive(false);
    }
}

TEST_F(Civilians, AKnockWhileLyingStartsASecondResetThatRestartsThePathAgain) {
    Walker a = walker("A", 0);
    a.mover->setSpeed(5);
    a.body->setMass(1000);  // heavy, so the knock barely moves it off its path
    start({a});
    busAtX(500);
    knock(*this, *a.civilian);
    test::advance(engine, 2);
    // This knock does not put off the first reset. One reset comes at 4.5 s and the other at 2 +
    // 4.5 = 6.5 s, between the last two checks at 6.1 and 6.6 s.
    knock(*this, *a.civilian);
    test::advance(engine, 2.6);  // 4.6 s after the first knock: the first reset is done
    EXPECT_FALSE(a.civilian->collided);
    EXPECT_TRUE(a.mover->isMoving());
    test::advance(engine, 1.5);
    ASSERT_EQ(a.mover->currentPoint(), 1) << "on its way along the path";
    test::advance(engine, 0.5);  // 6.6 s: the second reset sends it back to the start of the path
    EXPECT_FALSE(a.civilian->collided);
    EXPECT_EQ(a.mover->currentPoint(), a.mover->startPoint());
}

TEST_F(Civilians, OnlyThePlayerKnocksAPedestrianOver) {
    Walker a = walker("A", 0);
    start({a});
    // The contact is the same as in the other knocks; only the tag differs.
    bus.setTag("Untagged");
    knock(*this, *a.civilian);
    EXPECT_FALSE(a.civilian->collided);
}
