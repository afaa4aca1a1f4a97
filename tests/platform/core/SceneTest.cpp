/*
 * Loads scenes through br::Engine, both at once and in the background, and checks when the swap
 * happens and what survives it. The fixture registers three scenes, each with one object whose
 * Recorder writes its life events to a shared journal, and starts every test inside "Start". Tests
 * then request a load, run frames to let it take effect, and read the active scene, the handles or
 * the journal.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "support/Advance.h"
#include "support/Recorder.h"

using br::Engine;
using br::SceneObject;
using br::test::advanceFrames;
using br::test::only;
using br::test::Recorder;
using Journal = std::vector<std::string>;

namespace {

struct Scenes : ::testing::Test {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    void SetUp() override {
        engine.registerScene(
            "Start", 0, [this](br::Scene& s) { s.createObject("splash").addComponent<Recorder>(journal); });
        engine.registerScene(
            "MainMenu", 1, [this](br::Scene& s) { s.createObject("menu").addComponent<Recorder>(journal); });
        engine.registerScene("GamePlay", 2,
                             [this](br::Scene& s) { s.createObject("bus").addComponent<Recorder>(journal); });
        engine.setBackgroundLoadSeconds(0.3f);
        // A load only takes effect in a frame, so one is run here to have "splash" in place before
        // the test body begins.
        engine.loadScene(0);
        engine.frame(0.02);
    }
};

}  // namespace

TEST_F(Scenes, ImmediateLoadReplacesTheSceneAtTheEndOfTheFrame) {
    br::Ref<SceneObject> splash(engine.find("splash"));
    // Scene names are matched without regard to case; the registered spelling is what name()
    // reports later.
    engine.loadScene("MAINMENU");
    EXPECT_EQ(engine.activeScene().name(), "Start");
    EXPECT_TRUE(splash.live());
    engine.frame(0.02);
    EXPECT_EQ(engine.activeScene().name(), "MainMenu");
    EXPECT_EQ(engine.activeScene().buildIndex(), 1);
    EXPECT_FALSE(splash.live());
    EXPECT_NE(engine.find("menu"), nullptr);
    EXPECT_EQ(only(journal, "destroy"), Journal{"splash:destroy"});
}

TEST_F(Scenes, BackgroundLoadHeldBackStopsAtNinetyPercentUntilAllowed) {
    auto op = engine.loadSceneAsync("Gameplay");  // the gameplay scene is also asked for by this name
    ASSERT_NE(op, nullptr);
    op->allowSceneActivation = false;
    float last = 0;
    // 30 frames of 0.05 s make 1.5 s, far beyond the 0.3 s of loading, so only the withheld
    // permission can be holding the load back.
    for (int i = 0; i < 30; ++i) {
        engine.frame(0.05);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine.activeScene().name(), "Start");

    op->allowSceneActivation = true;
    // One frame is enough after permission, since the loading time has already passed.
    engine.frame(0.05);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(engine.activeScene().name(), "GamePlay");
}

TEST_F(Scenes, LoadHeldBackWhenTheSceneIsReplacedIsDroppedAndHoldsUpNoLaterLoad) {
    auto held = engine.loadSceneAsync("MainMenu");
    held->allowSceneActivation = false;
    // 0.5 s is more than the loading time, so the load is waiting only for permission when the
    // scene is replaced.
    advanceFrames(engine, 10, 0.05);
    engine.loadScene("GamePlay");  // leaves the menu's load behind, never to be let in
    engine.frame(0.02);
    ASSERT_EQ(engine.activeScene().name(), "GamePlay");

    auto next = engine.loadSceneAsync("MainMenu");
    advanceFrames(engine, 10, 0.05);
    EXPECT_TRUE(next->isDone());
    EXPECT_EQ(engine.activeScene().name(), "MainMenu");
    // The dropped operation never reports done, even though the scene it asked for is now active
    // through another request.
    EXPECT_FALSE(held->isDone());
}

TEST_F(Scenes, BackgroundLoadByBuildPositionProgressesOverItsLoadingTime) {
    auto op = engine.loadSceneAsync(1);
    ASSERT_NE(op, nullptr);
    // A third of the 0.3 s has passed, so progress lies strictly between the start and the 0.9
    // mark.
    engine.frame(0.1);
    EXPECT_GT(op->progress(), 0.0f);
    EXPECT_LT(op->progress(), 0.9f);
    advanceFrames(engine, 5, 0.1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(engine.activeScene().name(), "MainMenu");
}

TEST_F(Scenes, KeptAliveObjectsSurviveLoadsAndHandlesToTheOldSceneGoEmpty) {
    SceneObject& loader = engine.createObject("loader");
    SceneObject& loaderChild = engine.createObject("child", &loader);
    engine.keepAlive(loaderChild);  // keeps its whole root
    br::Ref<SceneObject> keep(&loader);
    // This handle is the counterpart: "splash" is not kept alive and must go with its scene.
    br::Ref<SceneObject> gone(engine.find("splash"));

    engine.loadScene("MainMenu");
    engine.frame(0.02);
    engine.loadScene("GamePlay");
    engine.frame(0.02);
    EXPECT_TRUE(keep.live());
    EXPECT_FALSE(gone.live());
    EXPECT_EQ(engine.find("loader"), &loader);
    // Keeping an object alive moves its root to the engine's own scene, which loads do not
    // replace; the address stays the same.
    EXPECT_EQ(loader.scene(), &engine.keepAliveScene());
}

TEST_F(Scenes, LoadedSceneWakesEverythingBeforeAnyFirstFrame) {
    // Drops the lines written during SetUp, leaving only those of this load.
    journal.clear();
    engine.loadScene("GamePlay");
    // The first frame swaps the scenes at its end, so the new object gets its first frame in the
    // second.
    engine.frame(0.02);
    engine.frame(0.02);
    // Gives the position of a line's first occurrence, or the journal's size when it is absent.
    auto at = [&](const char* line) {
        return std::find(journal.begin(), journal.end(), line) - journal.begin();
    };
    EXPECT_LT(at("splash:destroy"), at("bus:wake"));
    EXPECT_LT(at("bus:wake"), at("bus:on"));
    EXPECT_LT(at("bus:on"), at("bus:first"));
    EXPECT_LT(at("bus:first"), at("bus:frame"));
}

TEST_F(Scenes, UnknownSceneIsLoggedAndNothingChanges) {
    br::LogCapture log;
    engine.loadScene("Nowhere");
    // An unknown build position gives no operation at all, so callers must test the pointer.
    EXPECT_EQ(engine.loadSceneAsync(9), nullptr);
    engine.frame(0.02);
    EXPECT_EQ(engine.activeScene().name(), "Start");
    EXPECT_TRUE(log.contains(br::LogLevel::Error, "Nowhere"));
}

TEST_F(Scenes, TimeScaleSurvivesASceneLoad) {
    engine.setTimeScale(0);
    engine.loadScene("MainMenu");
    engine.frame(0.02);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.0f);
}
