#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "autoplay/AutopilotSetup.h"
#include "content/GamePlayScene.h"
#include "content/LevelBuilder.h"
#include "content/LevelData.h"
#include "content/SceneCatalog.h"
#include "autoplay/Autopilot.h"
#include "gameplay/PointActivityController.h"
#include "gameplay/SavedKeys.h"
#include "platform/ui/Button.h"
#include "support/SceneFixture.h"

using namespace br;
using br::test::shippedContent;

namespace {

// The real gameplay scene on a level, played by the autopilot on a fake clock at the display rate.
struct Autoplay : test::SceneFixture {
    Autopilot* pilot = nullptr;
    std::string log;

    Autoplay(int level, AutopilotGoal goal, int bus = 0) : SceneFixture(test::kDisplayFrameStep) {
        settings().setInt(SavedKeys::kLevelNo, level);
        settings().setInt(SavedKeys::kSelectedBus, bus);
        engine.loadScene(SceneName::kGamePlay);
        pilot = &AutopilotSetup::create(engine, shippedContent(), goal);
        pilot->onProgress = [this](const std::string& line) { log += line + "\n"; };
    }
    // Runs until the autopilot is done, at most `seconds` of real time.
    const AutopilotResult& run(double seconds = 1200) {
        for (int frame = test::framesFor(seconds, frameStep); frame > 0 && !pilot->finished(); --frame)
            advanceFrames(1);
        return pilot->result();
    }
};

constexpr int kBusLevels[] = {1, 2, 3, 5, 6, 7, 8, 9};
constexpr int kTruckLevels[] = {4, 10};

// What every played level must show on the way: the pedestrians left standing, and the level's
// cut scene on the road (if it has one) holding the vehicle once for its whole length.
void expectTheWay(const AutopilotResult& r, int level) {
    EXPECT_EQ(r.pedestriansKnocked, 0) << "a pedestrian was knocked over";
    const LevelData& data = shippedContent().level(level);
    const bool onTheRoad = data.cutScene && data.cutScene->trigger;
    ASSERT_EQ(r.cutScenes.size(), onTheRoad ? 1u : 0u);
    if (onTheRoad) {
        const AutopilotCutSceneRecord& held = r.cutScenes.front();
        EXPECT_NEAR(held.endedAt - held.startedAt, data.cutScene->seconds, 2 * test::kDisplayFrameStep);
    }
}

const AutopilotStop& stopOf(int level, size_t index) {
    static std::vector<AutopilotPlan> plans;
    if (plans.empty())
        for (int n = 1; n <= kLevelCount; ++n)
            plans.push_back(AutopilotSetup::planFor(shippedContent().level(n)));
    return plans[static_cast<size_t>(level - 1)].stops[index];
}

// What a played level must show: completed, with every stop served and its passengers seated.
void expectPlayed(const AutopilotResult& r, int level) {
    ASSERT_TRUE(r.finished);
    EXPECT_TRUE(r.succeeded) << r.reason;
    EXPECT_TRUE(r.levelCompleted);
    EXPECT_FALSE(r.levelFailed);
    EXPECT_TRUE(r.boarded);
    EXPECT_LT(r.widestStray, 2.0f) << "the bus left its lane";
    ASSERT_EQ(r.stops.size(), AutopilotSetup::planFor(shippedContent().level(level)).stops.size());
    int seated = 0;
    for (size_t i = 0; i < r.stops.size(); ++i) {
        const AutopilotStopRecord& s = r.stops[i];
        const AutopilotStop& zone = stopOf(level, i);
        // Every stop is used, the fuel station of the level that has one too.
        EXPECT_FALSE(s.skipped) << "stop " << i + 1 << " was passed by";
        EXPECT_TRUE(s.reached) << "stop " << i + 1;
        // Facing the zone's way (the game asks no more than that: a zone just past a bend is
        // driven into still turning) and within its marking across.
        EXPECT_LT(std::fabs(s.headingError), 45) << "stop " << i + 1;
        EXPECT_LT(std::fabs(s.across), zone.size.x * 0.5f) << "stop " << i + 1;
        // Served standing wholly inside the marking along its length (bus 0 is played).
        const float busLength = shippedContent().fleet.buses[0].tuning.lengthM;
        EXPECT_LT(std::fabs(s.along), (zone.size.z - busLength) * 0.5f) << "stop " << i + 1;
        if (zone.finalStop) continue;
        EXPECT_TRUE(s.served) << "stop " << i + 1;
        // Exactly the passengers handed seats got on, and they stay seated.
        seated += zone.passengers;
        EXPECT_EQ(s.seatedAfter, seated) << "stop " << i + 1;
    }
    EXPECT_TRUE(r.stops.back().reached) << "the final stop";
    expectTheWay(r, level);
    // Within the level's timer, on the levels that have one.
    const float timer = shippedContent().level(level).timerSeconds;
    if (timer > 0) {
        EXPECT_LT(r.gameSeconds, timer);
    }
}

}  // namespace

// A level number, played on the shipped content.
class ShippedLevel : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(test::shippedContentLoads()) << test::shippedContentResult().errorText();
    }
};

class AutoplayBusLevel : public ShippedLevel {};

TEST_P(AutoplayBusLevel, PlaysTheLevelFromTheFirstStepToTheFinalStop) {
    const int level = GetParam();
    Autoplay play(level, AutopilotGoal::Complete);
    const AutopilotResult& r = play.run();
    SCOPED_TRACE(play.log);
    expectPlayed(r, level);
}

INSTANTIATE_TEST_SUITE_P(EveryBusLevel, AutoplayBusLevel, ::testing::ValuesIn(kBusLevels),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// Every other bus of the garage on every bus level (bus 0 plays them above): the shortest and the
// longest, the tightest and the widest steering, must all fit every stop and every bend.
std::vector<int> otherBuses() {
    std::vector<int> buses;
    if (test::shippedContentLoads())
        for (size_t i = 1; i < shippedContent().fleet.buses.size(); ++i)
            buses.push_back(static_cast<int>(i));
    return buses;
}

class AutoplayEveryBus : public ::testing::TestWithParam<std::tuple<int, int>> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(test::shippedContentLoads()) << test::shippedContentResult().errorText();
    }
};

TEST_P(AutoplayEveryBus, PlaysTheLevel) {
    const auto [bus, level] = GetParam();
    Autoplay play(level, AutopilotGoal::Complete, bus);
    const AutopilotResult& r = play.run();
    SCOPED_TRACE(play.log);
    expectPlayed(r, level);
}

INSTANTIATE_TEST_SUITE_P(Garage, AutoplayEveryBus,
                         ::testing::Combine(::testing::ValuesIn(otherBuses()),
                                            ::testing::ValuesIn(kBusLevels)),
                         [](const auto& info) {
                             return "Bus" + std::to_string(std::get<0>(info.param)) + "Level" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST(AutoplayRules, PlaysOnASlowAndUnevenFrameRate) {
    // A slow machine: frames of 1/12 s and 1/40 s in turn, so one frame may hold several physics
    // steps and the driver sees the bus far less often (and may switch from one steering button
    // to the other between two looks).
    ASSERT_TRUE(test::shippedContentLoads()) << test::shippedContentResult().errorText();
    for (int level : {1, 8}) {
        Autoplay play(level, AutopilotGoal::Complete);
        for (int frame = 0; frame < 20000 && !play.pilot->finished(); ++frame)
            test::advanceFrames(play.engine, 1, frame % 2 ? 1.0 / 40 : 1.0 / 12);
        SCOPED_TRACE("level " + std::to_string(level) + "\n" + play.log);
        expectPlayed(play.pilot->result(), level);
    }
}

TEST(AutoplayRules, AStopThatDoesNotAnswerFailsTheRunThere) {
    // A stop whose zone never reacts: the bus stands in its marking and nothing shows. The run
    // must fail at that stop with the reason, not drive on and not wait out the time limit.
    ASSERT_TRUE(test::shippedContentLoads()) << test::shippedContentResult().errorText();
    Autoplay play(2, AutopilotGoal::Complete);
    play.advanceFrames(2);
    // The active level's stop (the other levels keep theirs, switched off).
    SceneObject* stop = play.engine.find(LevelBuilder::stopName(shippedContent().level(2), 0));
    ASSERT_NE(stop, nullptr);
    auto* zone = stop->findChild(LevelBuilder::kZoneName)->getComponent<PointActivityController>();
    ASSERT_NE(zone, nullptr);
    zone->setEnabled(false);
    const AutopilotResult& r = play.run(120);
    SCOPED_TRACE(play.log);
    ASSERT_TRUE(r.finished);
    EXPECT_FALSE(r.succeeded);
    EXPECT_FALSE(r.levelCompleted);
    ASSERT_FALSE(r.stops.empty());
    EXPECT_TRUE(r.stops[0].reached);
    EXPECT_FALSE(r.stops[0].served);
    EXPECT_NE(r.reason.find("stop 1"), std::string::npos) << r.reason;
    EXPECT_NE(r.reason.find("showed nothing"), std::string::npos) << r.reason;
    EXPECT_LT(r.gameSeconds, 60);
}

TEST(AutoplayWater, DrivingIntoTheSeaFailsTheLevelOnce) {
    ASSERT_TRUE(test::shippedContentLoads()) << test::shippedContentResult().errorText();
    Autoplay play(1, AutopilotGoal::FailInWater);
    const int cashBefore = cash(play.settings());
    const AutopilotResult& r = play.run(120);
    SCOPED_TRACE(play.log);
    ASSERT_TRUE(r.finished);
    EXPECT_TRUE(r.succeeded) << r.reason;
    EXPECT_TRUE(r.inWater);
    EXPECT_TRUE(r.levelFailed);
    EXPECT_FALSE(r.levelCompleted);
    // The bus stays in the water while the fail reward counts up: it is paid once, 100 to 149.
    play.advance(10);
    const int paid = cash(play.settings()) - cashBefore;
    EXPECT_GE(paid, 100);
    EXPECT_LE(paid, 149);
}

class AutoplayTruckLevel : public ShippedLevel {};

TEST_P(AutoplayTruckLevel, PlaysTheOpeningThePickUpAndTheDropToTheEnd) {
    const int level = GetParam();
    Autoplay play(level, AutopilotGoal::Complete);
    const AutopilotResult& r = play.run();
    SCOPED_TRACE(play.log);
    ASSERT_TRUE(r.finished);
    EXPECT_TRUE(r.succeeded) << r.reason;
    EXPECT_TRUE(r.levelCompleted);
    EXPECT_FALSE(r.levelFailed);
    EXPECT_LT(r.widestStray, 2.0f) << "the truck left its lane";
    // The truck is the player's only once the opening has run its whole length.
    const double opening = shippedContent().level(level).cutScene->seconds;
    EXPECT_GE(r.handedOverAt, opening - test::kDisplayFrameStep);
    EXPECT_LT(r.handedOverAt, opening + 1);
    // Loaded on the way, let out at the end; the level ends two seconds after the drop.
    EXPECT_GT(r.pickedUpAt, r.handedOverAt);
    EXPECT_GT(r.droppedAt, r.pickedUpAt + 1);
    EXPECT_NEAR(r.gameSeconds - r.droppedAt, 2.0, 2 * test::kDisplayFrameStep);
    expectTheWay(r, level);
}

INSTANTIATE_TEST_SUITE_P(BothTruckLevels, AutoplayTruckLevel, ::testing::ValuesIn(kTruckLevels),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(AutoplayWater, DrivingTheTruckIntoTheWaterFailsTheLevel) {
    ASSERT_TRUE(test::shippedContentLoads()) << test::shippedContentResult().errorText();
    for (int level : kTruckLevels) {
        Autoplay play(level, AutopilotGoal::FailInWater);
        const AutopilotResult& r = play.run(180);
        SCOPED_TRACE(play.log);
        ASSERT_TRUE(r.finished);
        EXPECT_TRUE(r.succeeded) << r.reason;
        EXPECT_TRUE(r.inWater);
        EXPECT_TRUE(r.levelFailed);
        EXPECT_FALSE(r.levelCompleted);
        EXPECT_LT(r.droppedAt, 0) << "the herd never reached the drop-off";
    }
}

TEST(AutoplayRules, ItDrivesOnlyThroughTheHud) {
    // With a driving button dead, a driver who can only press buttons cannot play the level, and
    // says where it went wrong: no GO and the bus stands; no steering and it leaves the road at the
    // first bend, on level 1 after the first stop on the straight, on level 2 before it reaches the
    // middle of the first stop, which stands in the bend.
    ASSERT_TRUE(test::shippedContentLoads()) << test::shippedContentResult().errorText();
    const struct {
        int level;
        std::vector<const char*> dead;
        const char* reason;
    } cases[] = {{2, {GamePlayScene::kRaceButton}, "stuck"},
                 {1, {GamePlayScene::kLeftButton, GamePlayScene::kRightButton}, "left the road"},
                 {2, {GamePlayScene::kLeftButton, GamePlayScene::kRightButton}, "left the road"}};
    for (const auto& c : cases) {
        Autoplay play(c.level, AutopilotGoal::Complete);
        for (int frame = 0; frame < test::framesFor(30, play.frameStep) && !play.pilot->result().boarded;
             ++frame)
            play.advanceFrames(1);
        ASSERT_TRUE(play.pilot->result().boarded) << play.log;
        for (const char* name : c.dead)
            play.engine.find(name)->getComponent<Button>()->setInteractable(false);
        const AutopilotResult& r = play.run(60);
        SCOPED_TRACE(play.log);
        ASSERT_TRUE(r.finished);
        EXPECT_FALSE(r.succeeded);
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
        EXPECT_LT(r.routeDriven, 160);
    }
}
