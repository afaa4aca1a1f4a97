/*
 * Plays whole levels with the autopilot in its novice mode and checks that each run ends in a
 * completed level. NovicePlay stores the level and bus in the settings, loads the gameplay scene,
 * puts an Autopilot on it and steps frames until the pilot is done. The result then goes through
 * expectCompleted, shared by both suites. One suite pairs the fleet's buses with eight levels; the
 * other plays levels 4 and 10 with bus 0 and also looks at the drop-off.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "autoplay/AutopilotSetup.h"
#include "content/SceneCatalog.h"
#include "autoplay/Autopilot.h"
#include "gameplay/SavedKeys.h"
#include "support/SceneFixture.h"

using namespace br;
using br::test::shippedContent;

namespace {

// The real gameplay scene on a level, played by the novice on a fake clock at the display rate.
struct NovicePlay : test::SceneFixture {
    Autopilot* pilot = nullptr;
    std::string log;

    NovicePlay(int level, int bus) : SceneFixture(test::kDisplayFrameStep) {
        settings().setInt(SavedKeys::kLevelNo, level);
        settings().setInt(SavedKeys::kSelectedBus, bus);
        engine.loadScene(SceneName::kGamePlay);
        pilot = &AutopilotSetup::create(engine, shippedContent(), AutopilotGoal::Complete);
        pilot->novice = true;
        // The callback keeps `this`, so a NovicePlay has to stay where it was built while the
        // pilot runs.
        pilot->onProgress = [this](const std::string& line) { log += line + "\n"; };
    }
    const AutopilotResult& run() {
        // 1200 s of game time, counted in frames, caps a run that never finishes; the pilot
        // finishing ends it sooner.
        for (int frame = test::framesFor(1200, frameStep); frame > 0 && !pilot->finished(); --frame)
            advanceFrames(1);
        return pilot->result();
    }
};

void expectCompleted(const AutopilotResult& r, int level) {
    // A failed ASSERT leaves this helper only, so the calling test goes on after it.
    ASSERT_TRUE(r.finished);
    EXPECT_TRUE(r.succeeded) << r.reason;
    EXPECT_TRUE(r.levelCompleted);
    EXPECT_FALSE(r.levelFailed);
    // Wobbling, but never half a road's width off its lane.
    const float halfRoad = AutopilotSetup::planFor(shippedContent().level(level)).roadWidth * 0.5f;
    EXPECT_LT(r.widestStray, halfRoad) << "the bus wandered off its lane";
    EXPECT_EQ(r.pedestriansKnocked, 0);
    // The last stop is left out: with three stops, i takes 0 and 1, reported as stop 1 and 2.
    // Writing i + 1 instead of size() - 1 keeps an empty list from wrapping round.
    for (size_t i = 0; i + 1 < r.stops.size(); ++i)
        EXPECT_TRUE(r.stops[i].served || r.stops[i].skipped) << "stop " << i + 1;
}

// Runs while the parameters are being generated, before any SetUp, so it checks for itself that
// the content loads.
std::vector<int> everyBus() {
    std::vector<int> buses;
    if (test::shippedContentLoads())
        for (size_t i = 0; i < shippedContent().fleet.buses.size(); ++i)
            buses.push_back(static_cast<int>(i));
    return buses;
}

class NoviceEveryBus : public ::testing::TestWithParam<std::tuple<int, int>> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(test::shippedContentLoads()) << test::shippedContentResult().errorText();
    }
};

TEST_P(NoviceEveryBus, CompletesTheLevel) {
    const auto [bus, level] = GetParam();
    NovicePlay play(level, bus);
    const AutopilotResult& r = play.run();
    // Traced after the run, when the log holds all its lines.
    SCOPED_TRACE(play.log);
    expectCompleted(r, level);
}

INSTANTIATE_TEST_SUITE_P(Garage, NoviceEveryBus,
                         ::testing::Combine(::testing::ValuesIn(everyBus()),
                                            ::testing::Values(1, 2, 3, 5, 6, 7, 8, 9)),
                         [](const auto& info) {
                             return "Bus" + std::to_string(std::get<0>(info.param)) + "Level" +
                                    std::to_string(std::get<1>(info.param));
                         });

class NoviceTruck : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(test::shippedContentLoads()) << test::shippedContentResult().errorText();
    }
};

TEST_P(NoviceTruck, CompletesTheLevel) {
    NovicePlay play(GetParam(), 0);
    const AutopilotResult& r = play.run();
    SCOPED_TRACE(play.log);
    expectCompleted(r, GetParam());
    EXPECT_GE(r.droppedAt, 0) << "the herd was let out at the drop-off";
}

INSTANTIATE_TEST_SUITE_P(BothTruckLevels, NoviceTruck, ::testing::Values(4, 10),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
