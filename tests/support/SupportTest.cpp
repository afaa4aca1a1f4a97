#include <gtest/gtest.h>

#include <string>

#include "support/Advance.h"
#include "support/SceneFixture.h"

namespace br {
namespace {

// Timing checks across the tests lean on these counts: summing the step in a loop drifts, and
// 2 s at 1/60 then takes 121 frames instead of 120.
TEST(Advance, RunsTheFewestFramesThatCoverTheTimeWithoutDrift) {
    struct Case {
        double seconds, step;
        int frames;
    };
    const Case cases[] = {{2.0, test::kDisplayFrameStep, 120},
                          {1.9, test::kDisplayFrameStep, 114},
                          {0.1, 0.02, 5},
                          {0.3, 0.1, 3},
                          {2.1, 0.02, 105},
                          {0.03, 0.02, 2},
                          {0.25, 0.1, 3},
                          {0, 0.02, 0},
                          {600, 0.1, 6000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s at " + std::to_string(c.step));
        Engine engine;
        test::advance(engine, c.seconds, c.step);
        EXPECT_EQ(engine.time().frameCount, c.frames);
        EXPECT_NEAR(engine.time().gameTime, c.frames * c.step, 1e-9);
    }
}

TEST(SceneFixture, LoadsTheGameplayAtTheStoredLevelAndBusAndFindsHiddenObjects) {
    test::SceneFixture game;
    GameManager& gm = game.loadGameplay(3, 1);
    EXPECT_EQ(game.engine.activeScene().name(), SceneName::kGamePlay);
    EXPECT_EQ(gm.levelNo, 3);
    EXPECT_EQ(gm.selectedVehicle.get(), gm.PlayerBusses[1].get());

    // Cut scenes of other levels are switched off; the engine's own search skips them.
    SceneObject* hidden = gm.allCutScenes[0].get();
    ASSERT_FALSE(hidden->activeInHierarchy());
    EXPECT_EQ(game.engine.find(hidden->name()), nullptr);
    EXPECT_EQ(game.find(hidden->name()), hidden);
    EXPECT_EQ(game.find("no such object"), nullptr);
}

}  // namespace
}  // namespace br
