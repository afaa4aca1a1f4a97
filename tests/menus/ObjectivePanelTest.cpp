#include <gtest/gtest.h>

#include "content/ObjectivePanelBuilder.h"
#include "menus/MenuWorld.h"
#include "menus/ObjectivePanelController.h"
#include "menus/PanelSoundCheck.h"
#include "platform/ui/UiText.h"

namespace br {
namespace {

using test::MenuWorld;

struct ObjectivePanel : ::testing::Test {
    MenuWorld world{FillSchedule::noFill(0.1)};
    ObjectivePanelController* panel = nullptr;

    void SetUp() override {
        world.loadGameplay(1, 0);
        panel = ObjectivePanelController::instance.get();
        ASSERT_NE(panel, nullptr);
    }
    std::string shown() const { return panel->ObjText->text(); }
};

// Typing counts frames: 30 characters take 30 frames; the game runs on while it types and for the
// 2 s after, then stands still until OK.
TEST_F(ObjectivePanel, TypesAFrameACharacterWaitsThenHoldsTheGameUntilOk) {
    const std::string message = "PICK UP SIX PASSENGERS IN TOWN";
    ASSERT_EQ(message.size(), 30u);
    EXPECT_FALSE(world.on("OKButton"));
    panel->ShowObjectivePanel(message);
    EXPECT_TRUE(world.on("MessagePanel"));
    EXPECT_EQ(shown(), "P");
    world.advanceFrames(14);
    EXPECT_EQ(shown(), message.substr(0, 15));
    world.advanceFrames(15);
    EXPECT_EQ(shown(), message);
    EXPECT_FLOAT_EQ(world.engine.time().timeScale, 1);
    world.advance(ObjectivePanelController::kReadSeconds - 0.1);
    EXPECT_FALSE(world.on("OKButton"));
    EXPECT_FLOAT_EQ(world.engine.time().timeScale, 1);
    world.advance(0.15);
    EXPECT_TRUE(world.on("OKButton"));
    EXPECT_FLOAT_EQ(world.engine.time().timeScale, 0);

    world.advance(5);  // frozen: it waits for the player
    EXPECT_TRUE(world.on("OKButton"));
    AudioSource& effects = *GameManager::instance->thisSources[1];
    const size_t before = effects.oneShots().size();
    ASSERT_TRUE(world.tap("OKButton"));
    EXPECT_EQ(effects.oneShots().size(), before + 1) << "the gameplay scene's click";
    EXPECT_FLOAT_EQ(world.engine.time().timeScale, 1);
    EXPECT_FALSE(world.on("MessagePanel"));
    EXPECT_FALSE(world.on("OKButton"));
}

TEST_F(ObjectivePanel, AnEmptyMessageStillWaitsAndStopsTheGame) {
    panel->ShowObjectivePanel("");
    world.advance(ObjectivePanelController::kReadSeconds + 0.05);
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(world.on("OKButton"));
    EXPECT_FLOAT_EQ(world.engine.time().timeScale, 0);
}

TEST_F(ObjectivePanel, TheHelpButtonOpensItWithHowToPlay) {
    world.find("ObjectivePanel")->setActive(false);  // the level's own objective, out of the way
    ASSERT_TRUE(world.tap(ObjectivePanelBuilder::kHelpButton));
    world.advanceFrames(static_cast<int>(std::string(ObjectivePanelBuilder::kHelpText).size()));
    EXPECT_EQ(shown(), ObjectivePanelBuilder::kHelpText);
}

// A panel's own jingle plays each time it opens, only while music is on; with music off it stays
// silent and is never stopped by the check.
TEST(PanelSound, PlaysThePanelsSoundOnEachOpeningOnlyWithMusicOn) {
    for (int music : {1, 0}) {
        SCOPED_TRACE(music);
        Engine engine;
        engine.settings().setInt(SavedKeys::kMusic, music);
        SceneObject& panel = engine.createObject("Panel");
        panel.setActive(false);
        AudioSource& jingle = panel.addComponent<AudioSource>();
        jingle.setClip(AudioClip::make("jingle", 5));
        panel.addComponent<PanelSoundCheck>();
        for (int opening = 0; opening < 2; ++opening) {
            panel.setActive(true);
            engine.frame(0.02);
            EXPECT_EQ(jingle.isPlaying(), music == 1);
            EXPECT_LT(jingle.playbackPosition(), 0.05f) << "from its beginning";
            engine.frame(1);
            panel.setActive(false);
        }
    }
}

}  // namespace
}  // namespace br
