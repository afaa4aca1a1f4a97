#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driving/GameControl.h"
#include "driving/LeftJoystickPlayerController.h"
#include "gameplay/CheckPointController.h"
#include "gameplay/EnvironmentInterectorController.h"
#include "gameplay/GameManager.h"
#include "gameplay/PassengerController.h"
#include "gameplay/PointActivityController.h"
#include "gameplay/SavedKeys.h"
#include "gameplay/ZoneFootprint.h"
#include "platform/animation/Animator.h"
#include "platform/animation/PathMover.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/FilledImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiText.h"
#include "support/SceneFixture.h"

using namespace br;

namespace {

// Collects the game's log lines while it lives.
struct LogLines {
    std::vector<std::string> lines;
    int sink = Log::addSink([this](const LogEntry& e) { lines.emplace_back(e.text); });
    ~LogLines() { Log::removeSink(sink); }
    bool has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// A bus level with the driver already at the wheel, the objective read.
struct BusLevel : ::testing::Test, test::SceneFixture {
    GameManager* gm = nullptr;

    void start(int level, uint64_t seed = 1) {
        engine.setTimeScale(1);
        engine.random().reseed(seed);
        gm = &loadGameplay(level, 0);
        auto* walker = gm->CharacterObj->getComponent<LeftJoystickPlayerController>();
        walker->getIn(*bus().findChild(LeftJoystickPlayerController::kDriveInTag));
        gm->ObjectiveOkBtnClick();
        advanceFrames(2);
    }
    SceneObject& bus() const { return *gm->selectedVehicle; }
    Rigidbody& body() const { return *bus().getComponent<Rigidbody>(); }
    SceneObject& level() const { return *gm->LevelsParent->child(static_cast<size_t>(gm->levelNo - 1)); }
    SceneObject& stop(const std::string& name) const { return *level().findChild("Stops")->findChild(name); }
    SceneObject& zoneOf(const std::string& name) const { return *stop(name).findChild("Zone"); }
    // The stop's heading, from the zone's right axis.
    float headingOf(SceneObject& zone) const {
        const Vector3 r = zone.transform().right();
        return std::atan2(r.x, r.z) * Mathf::kRad2Deg;
    }
    // Puts the bus in the middle of a zone, facing its heading or the other way.
    void park(SceneObject& zone, bool rightWay = true) {
        const float yaw = headingOf(zone) + (rightWay ? 0.0f : 180.0f);
        body().setVelocity({0, 0, 0});
        bus().transform().setPositionAndRotation(zone.transform().position() + Vector3(0, 0.3f, 0),
                                                 Quat::euler(0, yaw, 0));
    }
    // Puts the bus at rest `along` and `across` metres from a zone's middle (along its heading and to
    // its right), turned `turn` degrees to the right of the heading.
    void placeIn(SceneObject& zone, float along, float across, float turn) {
        const Vector3 heading = zone.transform().right(), right{heading.z, 0, -heading.x};
        body().setVelocity({0, 0, 0});
        bus().transform().setPositionAndRotation(
            zone.transform().position() + heading * along + right * across + Vector3(0, 0.3f, 0),
            Quat::euler(0, headingOf(zone) + turn, 0));
    }
    bool standsInMarking(SceneObject& zone) const {
        return standsInside(*hullOf(bus()), *zone.getComponent<BoxCollider>());
    }
    bool bellRang() const {
        for (const OneShot& shot : gm->thisSource->oneShots())
            if (shot.clip && shot.clip->name() == "stop-bell") return true;
        return false;
    }
    void driveAway() { bus().transform().setPosition(bus().transform().position() + Vector3(0, 0, -60)); }
    std::vector<SceneObject*> figures(const std::string& name) const {
        std::vector<SceneObject*> out;
        SceneObject* waiting = stop(name).child(0);
        for (size_t i = 0; i < waiting->childCount(); ++i)
            out.push_back(waiting->child(i));
        return out;
    }
    bool on(const Ref<SceneObject>& o) const { return o && o->activeInHierarchy(); }
    bool on(const SceneObject& o) const { return o.activeInHierarchy(); }
    Slider& bar() const { return *gm->progressSlider; }
    float scale() const { return engine.time().timeScale; }
};

}  // namespace

TEST_F(BusLevel, WrongWayEntryWarnsForTwoSecondsAndDoesNotHoldTheBus) {
    start(1);
    park(zoneOf("Stop1"), false);
    advance(0.2);
    EXPECT_TRUE(on(gm->reverse));
    EXPECT_FALSE(body().isKinematic());
    EXPECT_FALSE(on(bar().object()));
    advance(2.0);
    EXPECT_FALSE(on(gm->reverse));
    EXPECT_EQ(GameManager::PickedPassengers, 0);
    EXPECT_TRUE(zoneOf("Stop1").activeSelf());
}

TEST_F(BusLevel, ARightWayEntryHoldsTheBusWhileTheBarFillsThenRunsTheDoorSequence) {
    start(1);
    SceneObject& zone = zoneOf("Stop1");
    park(zone);
    advance(0.1);
    EXPECT_TRUE(body().isKinematic());
    EXPECT_TRUE(on(bar().object()));
    EXPECT_FALSE(on(gm->DoorOpenBtn));
    // Held: the bus cannot be driven out of the zone before the bar is full.
    advance(bar().maxValue() - 0.3);
    EXPECT_TRUE(zone.activeSelf());
    EXPECT_GT(bar().value(), 0.0f);

    // Dwell complete: seats handed out, zone off, driving controls hidden, OPEN shows.
    advance(0.3);
    EXPECT_FALSE(zone.activeSelf());
    EXPECT_FALSE(on(bar().object()));
    EXPECT_EQ(GameManager::PickedPassengers, 2);
    EXPECT_FALSE(on(gm->BusControlObjects[0]));
    EXPECT_EQ(gm->counter, 1);

    // 0.2 s later the doors open: time scale 1.2, OPEN gone, >> shows.
    advance(0.25);
    EXPECT_TRUE(gm->doorsOpen());
    EXPECT_FLOAT_EQ(scale(), 1.2f);
    EXPECT_FALSE(on(gm->DoorOpenBtn));
    EXPECT_TRUE(on(gm->FastForwardBtn));
    auto* interactor = bus().getComponent<EnvironmentInterectorController>();
    for (auto& door : interactor->DoorAnimators)
        EXPECT_TRUE(door->getBool("isOpen"));
    // The next stop's parking marker is on.
    EXPECT_TRUE(level().getComponent<CheckPointController>()->Parkings[1]->activeSelf());

    // Both walk in and sit; then CLOSE shows.
    advance(5.0);
    EXPECT_EQ(engine.findAllWithTag("Passenger").size(), 2u);
    for (SceneObject* p : engine.findAllWithTag("Passenger")) {
        EXPECT_EQ(p->parent(), &bus());
        EXPECT_EQ(p->getComponent<Animator>()->state(), "sitting");
    }
    EXPECT_TRUE(on(gm->DoorCloseBtn));

    // 7 game seconds after opening the doors close (time scale 1), 4 more and the bus is free.
    advance(7.0 / 1.2 - 5.0 + 0.05);
    EXPECT_FALSE(gm->doorsOpen());
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_FALSE(on(gm->FastForwardBtn));
    EXPECT_FALSE(on(gm->DoorCloseBtn));
    EXPECT_TRUE(body().isKinematic());
    advance(4.0);
    EXPECT_FALSE(body().isKinematic());
    EXPECT_TRUE(on(gm->BusControlObjects[0]));
}

// The painted zone is the volume that serves: a bus touching it, or standing in it askew, is not
// served; a bus wholly inside it is, wherever inside. The 12 m bus in the 18 m by 6 m zone has 3 m
// to spare at each end and about 1.7 m at each side.
TEST_F(BusLevel, OnlyABusStandingWhollyInsideTheMarkingIsServed) {
    struct Case {
        const char* pose;
        float along, across, turn;
        bool served;
    };
    const Case cases[] = {
        {"in the middle", 0, 0, 0, true},
        {"forward and to the side, still inside", 1.5f, 0.5f, 0, true},
        {"only the nose in, 13.9 m short of the middle", -13.9f, 0, 0, false},
        {"half its length short", -6, 0, 0, false},
        {"in the middle, angled towards the shelter", 0, 0, 20, false},
        {"wheels over the kerb-side edge", 0, 2.0f, 0, false},
    };
    for (const char* name : {"Stop1", "FinalStop"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + ": " + c.pose);
            start(1);
            SceneObject& zone = zoneOf(name);
            placeIn(zone, c.along, c.across, c.turn);
            advance(1.0);
            ASSERT_EQ(standsInMarking(zone), c.served);
            EXPECT_EQ(bar().value() > 0, c.served) << bar().value();
            // A passenger stop holds only the bus it serves; the final stop holds none while it fills.
            EXPECT_EQ(body().isKinematic(), c.served && std::string(name) != "FinalStop");
        }
}

// Arriving at 40-48 km/h, GO held or not, the bus is braked in over a short distance instead of
// stopping dead; the stop says so at once with its bar and its bell, and holds the bus once it
// stands inside the marking.
TEST_F(BusLevel, AStopBrakesAFastBusInAndHoldsItInsideTheMarking) {
    struct Case {
        float kmh;
        bool goHeld;
    };
    for (Case c : {Case{40, false}, Case{48, false}, Case{48, true}}) {
        SCOPED_TRACE(std::to_string(c.kmh) + " km/h" + (c.goHeld ? ", GO held" : ""));
        start(1);
        SceneObject& zone = zoneOf("Stop1");
        const Vector3 heading = zone.transform().right();
        // The nose 2 m short of the zone: the 12 m bus's middle is 6 m behind it, the zone's 9 m in.
        placeIn(zone, -17, 0, 0);
        body().setVelocity(heading * (c.kmh / 3.6f));
        if (c.goHeld) GameControl::instance->RaceButtonPressed();

        double t = 0, takenAt = -1, heldAt = -1;
        float speedAtTake = 0, previous = c.kmh / 3.6f, hardest = 0;
        Vector3 takenHere{0, 0, 0};
        for (int f = 0; f < 600 && heldAt < 0; ++f) {
            advanceFrames(1);
            t += frameStep;
            const float speed = body().isKinematic() ? 0.0f : glm::dot(body().velocity(), heading);
            if (takenAt < 0 && on(bar().object())) {
                takenAt = t;
                speedAtTake = speed;
                takenHere = bus().transform().position();
                EXPECT_TRUE(bellRang());
                EXPECT_EQ(bar().value(), 0.0f);
            }
            if (takenAt >= 0 && !body().isKinematic())
                hardest = std::max(hardest, (previous - speed) / static_cast<float>(frameStep));
            if (body().isKinematic()) heldAt = t;
            previous = speed;
        }
        if (c.goHeld) GameControl::instance->RaceButtonReleased();
        ASSERT_GE(takenAt, 0);
        ASSERT_GE(heldAt, 0);
        EXPECT_GT(speedAtTake, c.kmh / 3.6f - 1.5f);
        // A firm brake: well over a second and several metres, never near a wall's jolt.
        EXPECT_GT(heldAt - takenAt, speedAtTake / 7.0);
        EXPECT_GT(glm::length(bus().transform().position() - takenHere), 8.0f);
        EXPECT_LT(hardest, 9.0f);
        EXPECT_TRUE(standsInMarking(zone));
        advance(1.0);
        EXPECT_GT(bar().value(), 0.5f);
    }
}

TEST_F(BusLevel, StopsHandOutSeatsByTheirCount) {
    struct Case {
        int level;
        const char* stop;
        int pick;
    };
    // Level 5's first stop seats one, level 1's first two, level 1's second three.
    const Case cases[] = {{5, "Stop1", 1}, {1, "Stop1", 2}, {6, "Stop1", 3}};
    for (const Case& c : cases)
        for (uint64_t seed : {1u, 2u, 3u, 7u}) {
            SCOPED_TRACE("level " + std::to_string(c.level) + " seed " + std::to_string(seed));
            start(c.level, seed);
            ASSERT_EQ(zoneOf(c.stop).getComponent<PointActivityController>()->PassengerToPick, c.pick);
            std::vector<SceneObject*> waiting = figures(c.stop);
            park(zoneOf(c.stop));
            advance(bar().maxValue() + 0.1);
            std::vector<int> seated;
            for (size_t i = 0; i < waiting.size(); ++i)
                if (waiting[i]->getComponent<PassengerController>()->enabled())
                    seated.push_back(static_cast<int>(i));
            ASSERT_EQ(static_cast<int>(seated.size()), c.pick);
            EXPECT_EQ(GameManager::PickedPassengers, c.pick);
            if (c.pick == 2) {
                EXPECT_LT(seated[0], 2);
                EXPECT_GE(seated[1], 2);
            }
            if (c.pick == 3) {
                EXPECT_EQ(seated, (std::vector<int>{0, 1, 2}));
            }
            // Each walker got its own seat path, in hand-out order.
            auto* interactor = bus().getComponent<EnvironmentInterectorController>();
            for (size_t s = 0; s < seated.size(); ++s)
                EXPECT_EQ(waiting[static_cast<size_t>(seated[s])]->getComponent<PathMover>()->path(),
                          interactor->PassengerPaths[s].get());
        }
}

TEST_F(BusLevel, FastForwardRunsTheDoorsAtTwiceTheSpeedAndLetsGoToOne) {
    start(1);
    park(zoneOf("Stop1"));
    advance(bar().maxValue() + 0.1 + 0.25);
    ASSERT_TRUE(gm->doorsOpen());
    gm->FastForwardTrigger(true);
    EXPECT_FLOAT_EQ(scale(), 2.0f);
    // Seven game seconds at twice the speed: the doors close after about 3.5 real seconds.
    advance(3.2);
    EXPECT_TRUE(gm->doorsOpen());
    advance(0.4);
    EXPECT_FALSE(gm->doorsOpen());
    // The closing set the scale to 1; letting go of >> keeps 1, not the doors' 1.2.
    gm->FastForwardTrigger(false);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(BusLevel, ClosingTheDoorsEarlyReleasesTheBusAfterTheClosingTime) {
    start(1);
    park(zoneOf("Stop1"));
    advance(bar().maxValue() + 0.1);
    gm->openDoorsNow();  // OPEN before the stop's own call: that call then finds them open
    EXPECT_TRUE(gm->doorsOpen());
    advance(0.3);
    EXPECT_TRUE(gm->doorsOpen());
    advance(4.5);
    ASSERT_TRUE(on(gm->DoorCloseBtn));
    gm->closeDoorsNow();
    EXPECT_FALSE(gm->doorsOpen());
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    advance(4.05);
    EXPECT_FALSE(body().isKinematic());
    // The dropped timed closing does not come back to close them again.
    LogLines log;
    advance(4.0);
    EXPECT_FALSE(log.has("Door Opened"));
}

TEST_F(BusLevel, OpenTappedTheMomentItShowsStillSendsThePassengersIn) {
    start(1);
    park(zoneOf("Stop1"));
    // Frame by frame until OPEN shows, then tap it before anything else runs.
    for (int i = 0; i < 400 && !on(gm->DoorOpenBtn); ++i)
        advanceFrames(1);
    ASSERT_TRUE(on(gm->DoorOpenBtn));
    gm->openDoorsNow();
    advance(5);
    EXPECT_EQ(engine.findAllWithTag("Passenger").size(), 2u);
    EXPECT_TRUE(on(gm->DoorCloseBtn));
}

TEST_F(BusLevel, OpeningTheDoorsRaisesDoorWithWhetherSeatsRemain) {
    struct Case {
        int picked;
        bool expected;
    };
    // Level 6 hands out three seats in all.
    for (Case c : {Case{0, true}, Case{2, true}, Case{3, false}}) {
        start(6);
        GameManager::PickedPassengers = c.picked;
        std::vector<bool> raised;
        GameManager::door.add(this, [&](bool temp) { raised.push_back(temp); });
        gm->DoorOpen();
        GameManager::door.remove(this);
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_EQ(raised[0], c.expected) << c.picked;
        // Closing is scheduled whoever listens.
        EXPECT_TRUE(gm->isInvoking("InvokeDoorCloseBtn"));
    }
}

TEST_F(BusLevel, AFuelStationShowsThePercentAndLetsTheBusGoWhenFull) {
    start(3);
    SceneObject& fuel = stop("FuelStation2");
    EXPECT_FALSE(fuel.activeSelf());
    // Serving the three-passenger stop opens the fuel station.
    park(zoneOf("Stop1"));
    advance(bar().maxValue() + 0.1);
    EXPECT_TRUE(fuel.activeSelf());

    advance(12);
    ASSERT_FALSE(body().isKinematic());
    park(zoneOf("FuelStation2"));
    advance(0.5);
    EXPECT_TRUE(body().isKinematic());
    EXPECT_TRUE(on(gm->fuelPanel));
    auto* fill = gm->fuelfill->getComponent<FilledImage>();
    EXPECT_EQ(gm->fuelpercent->getComponent<UiText>()->text(),
              PointActivityController::fuelPercentText(fill->fillAmount()));
    EXPECT_FALSE(on(bar().object()));
    advance(6);
    EXPECT_FALSE(body().isKinematic());
    EXPECT_FALSE(on(gm->fuelPanel));
    EXPECT_FALSE(zoneOf("FuelStation2").activeSelf());
    // The way on to the final stop is marked.
    EXPECT_TRUE(level().getComponent<CheckPointController>()->Parkings.back()->activeSelf());
}

TEST(FuelGauge, PercentLabelRoundsHalvesToEven) {
    struct Case {
        float fill;
        const char* label;
    };
    for (Case c : {Case{0.125f, "12%"}, Case{0.13f, "13%"}, Case{0.375f, "38%"}, Case{0.625f, "62%"},
                   Case{0.0f, "0%"}, Case{0.999f, "100%"}})
        EXPECT_EQ(PointActivityController::fuelPercentText(c.fill), c.label) << c.fill;
}

TEST_F(BusLevel, TheFinalStopBarResetsWhenTheBusLeavesBeforeItIsFull) {
    start(2);
    SceneObject& final = *stop("FinalStop").findChild("Zone");
    park(final);
    advance(1.5);
    EXPECT_TRUE(on(bar().object()));
    EXPECT_NEAR(bar().value(), 1.5f, 0.1f);
    // The final stop does not hold the bus.
    EXPECT_FALSE(body().isKinematic());
    driveAway();
    advance(0.1);
    EXPECT_FALSE(on(bar().object()));
    EXPECT_EQ(bar().value(), 0.0f);
    park(final);
    advance(0.5);
    EXPECT_NEAR(bar().value(), 0.5f, 0.1f);
    EXPECT_FALSE(EnvironmentInterectorController::isFinalPoint);
}

TEST_F(BusLevel, AtTheFinalStopExactlyTheSeatedPassengersWalkOutAndTheLevelCompletes) {
    start(1);
    std::vector<SceneObject*> waiting = figures("Stop1");
    park(zoneOf("Stop1"));
    advance(bar().maxValue() + 0.1 + 12.0);
    ASSERT_FALSE(body().isKinematic());
    std::vector<SceneObject*> seated = engine.findAllWithTag("Passenger");
    ASSERT_EQ(seated.size(), 2u);

    LogLines log;
    park(*stop("FinalStop").findChild("Zone"));
    advance(bar().maxValue() + 0.1);
    EXPECT_TRUE(EnvironmentInterectorController::isFinalPoint);
    EXPECT_TRUE(log.has("2"));
    EXPECT_TRUE(log.has("Door Opened"));
    EXPECT_TRUE(any(body().constraints() & RigidbodyConstraints::FreezeAll));
    for (SceneObject* figure : waiting) {
        const bool wasSeated = std::find(seated.begin(), seated.end(), figure) != seated.end();
        EXPECT_EQ(figure->getComponent<PassengerController>()->enabled(), wasSeated) << figure->name();
    }
    // They get up and walk out the way they came, then stand facing yaw 0.
    advance(0.5);
    for (SceneObject* p : seated) {
        EXPECT_TRUE(p->getComponent<PassengerController>()->exitedPerson);
        EXPECT_EQ(p->getComponent<Animator>()->state(), "walking");
    }
    EXPECT_FALSE(on(gm->MissioncompletePanel));
    // 3.5 game seconds after the doors opened (time scale 1.2) the level completes.
    advance(3.5 / 1.2 - 0.5 + 0.05);
    EXPECT_TRUE(on(gm->MissioncompletePanel));
    EXPECT_EQ(scale(), 0.0f);
    for (SceneObject* p : seated)
        EXPECT_EQ(p->getComponent<Animator>()->state(), "standing") << p->name();
}

TEST_F(BusLevel, ACheckpointShowsItsEffectForOneSecondAndFiresOnce) {
    start(2);
    SceneObject& cp = *level().findChild("Route")->findChild("CheckPoint1");
    bus().transform().setPositionAndRotation(cp.transform().position() - Vector3(0, 1.7f, 0),
                                             cp.transform().rotation());
    advance(0.1);
    EXPECT_FALSE(cp.activeSelf());
    EXPECT_TRUE(on(gm->particleCP));
    EXPECT_TRUE(on(gm->checkpointSound));
    advance(1.0);
    EXPECT_FALSE(on(gm->particleCP));
    EXPECT_FALSE(on(gm->checkpointSound));
}

TEST_F(BusLevel, WaterAndObstaclesFailTheLevelOnce) {
    struct Case {
        const char* volume;
    };
    for (Case c : {Case{"Water1"}, Case{"Obstacle1"}}) {
        SCOPED_TRACE(c.volume);
        start(2);
        const int32_t cashBefore = cash(settings());
        SceneObject& hazard = *level().findChild("Route")->findChild(c.volume);
        const Vector3 at = hazard.transform().position();
        // Dropped in the water, or driven into the barrier from two bus lengths away.
        if (std::string(c.volume) == "Water1") {
            bus().transform().setPosition(at + Vector3(0, 0.5f, 0));
        } else {
            bus().transform().setPositionAndRotation(at + Vector3(0, 0, -12), Quat::identity);
            body().setVelocity({0, 0, 12});
        }
        advance(1.5);
        EXPECT_TRUE(on(gm->MissionFailPanel));
        EXPECT_FALSE(on(gm->MissioncompletePanel));
        EXPECT_EQ(scale(), 0.0f);
        // A second hazard (or the final stop) changes nothing.
        gm->GameFail();
        gm->GameComplete();
        EXPECT_FALSE(on(gm->MissioncompletePanel));
        advance(1.5);
        const int32_t paid = cash(settings()) - cashBefore;
        EXPECT_GE(paid, GameManager::kFailRewardMin);
        EXPECT_LE(paid, GameManager::kFailRewardMax);
        gm->BUttonAction("restart");
        advanceFrames(3);
    }
}

TEST_F(BusLevel, AGateOpensAsTheBusApproachesAndClosesBehindIt) {
    start(1);
    SceneObject* gate = nullptr;
    SceneObject& route = *level().findChild("Route");
    for (size_t i = 0; i < route.childCount() && !gate; ++i)
        if (route.child(i)->name().starts_with("Gate")) gate = route.child(i);
    ASSERT_NE(gate, nullptr);
    Animator& animator = *gate->getComponent<Animator>();
    bus().transform().setPositionAndRotation(gate->transform().position() + Vector3(0, 0.3f, 0),
                                             gate->transform().rotation());
    advance(0.1);
    EXPECT_TRUE(animator.getBool("isGrillOn"));
    EXPECT_EQ(animator.state(), "open");
    bus().transform().setPosition(gate->transform().position() + Vector3(60, 0.3f, 0));
    advance(0.1);
    EXPECT_FALSE(animator.getBool("isGrillOn"));
    EXPECT_EQ(animator.state(), "closed");
}

TEST_F(BusLevel, ACutSceneVolumeFiresOnce) {
    start(7);
    SceneObject& volume = *level().findChild("Route")->findChild("CutSceneTrigger");
    ASSERT_TRUE(volume.compareTag("CutScene"));
    bus().transform().setPosition(volume.transform().position());
    advance(0.1);
    EXPECT_FALSE(volume.activeSelf());
    EXPECT_FALSE(gm->adShow);
}

// Every bus level served stop by stop, as a player parks in each zone in turn: seats for the
// level's passengers, the fuel detour where there is one, and the final stop completing the level.
TEST_F(BusLevel, EveryBusLevelCanBeServedToTheEnd) {
    for (int number : {1, 2, 3, 5, 6, 7, 8, 9}) {
        SCOPED_TRACE("level " + std::to_string(number));
        settings().setInt(SavedKeys::kLevelCompleted, number);
        start(number);
        SceneObject& stops = *level().findChild("Stops");
        for (size_t i = 0; i < stops.childCount(); ++i) {
            SceneObject& stop = *stops.child(i);
            if (stop.name() == "FinalStop") continue;
            ASSERT_TRUE(stop.activeSelf()) << stop.name() << " never opened";
            park(*stop.findChild("Zone"));
            advanceFrames(5);
            for (int f = 0; f < 1500 && body().isKinematic(); ++f)
                advanceFrames(1);
            ASSERT_FALSE(body().isKinematic()) << "held for good at " << stop.name();
            EXPECT_FALSE(stop.findChild("Zone")->activeSelf()) << stop.name();
        }
        EXPECT_EQ(GameManager::PickedPassengers, gm->LevelsPassengers[static_cast<size_t>(number - 1)]);
        std::vector<SceneObject*> aboard = engine.findAllWithTag("Passenger");
        EXPECT_EQ(static_cast<int>(aboard.size()), GameManager::PickedPassengers);

        park(*stop("FinalStop").findChild("Zone"));
        for (int f = 0; f < 600 && !on(gm->MissioncompletePanel); ++f)
            advanceFrames(1);
        EXPECT_TRUE(on(gm->MissioncompletePanel));
        EXPECT_EQ(settings().getInt(SavedKeys::kLevelCompleted, 1), number + 1);
        for (SceneObject* p : aboard)
            EXPECT_TRUE(p->getComponent<PassengerController>()->exitedPerson) << p->name();
        gm->BUttonAction("restart");
        advanceFrames(2);
    }
}
