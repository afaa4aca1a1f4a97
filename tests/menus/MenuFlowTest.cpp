#include <gtest/gtest.h>

#include "ads/AdShowInterstitial.h"
#include "ads/AdsWrapper.h"
#include "ads/SideBannerAds.h"
#include "autoplay/AutopilotSetup.h"
#include "content/GamePlayScene.h"
#include "content/MainMenuScene.h"
#include "content/StartScene.h"
#include "gameplay/GameManager.h"
#include "menus/MenuWorld.h"
#include "platform/ads/BannerView.h"
#include "platform/core/AppServices.h"

namespace br {
namespace {

using test::MenuWorld;

// How the run's world answers: the network for the start scene, the `--ads` value for every ad unit.
struct Flow {
    const char* name;
    bool network;
    const char* ads;
    /// Whether ads fill, so reward videos and interstitials are there to be seen.
    bool fills;
};

FillSchedule schedule(const char* option) {
    std::string error;
    std::optional<FillSchedule> parsed = parseAdsOption(option, error);
    if (!parsed) throw std::runtime_error(error);
    return *parsed;
}

class MenuFlow : public ::testing::TestWithParam<Flow> {};

// The whole run a new player makes, on the real scenes: the start scene, the main menu, the garage
// (the free bus, a purchase, the not-enough-cash panel, an unlock by videos), the level selection
// (one level open, a locked one opened by a video), the loading screen, the level with the chosen
// bus played to its end by the autopilot, "next" and home to the menu. Every wait is bounded: no screen may
// wait for ever, whatever the ads do.
TEST_P(MenuFlow, FromLaunchThroughALevelAndBackToTheMenu) {
    const Flow& flow = GetParam();
    MenuWorld world(schedule(flow.ads));
    world.engine.app().setNetworkReachable(flow.network);
    const auto& fleet = test::shippedContent().fleet.buses;
    ASSERT_GE(fleet.size(), 3u);

    // --- Start scene ---------------------------------------------------------------------------
    world.loadScene(SceneName::kStart);
    const double launched = world.engine.time().realTime;
    if (flow.network) {
        ASSERT_TRUE(world.runUntil([&] { return world.on(StartScene::kTapButton); }, 14));
        EXPECT_GE(world.engine.time().realTime - launched,
                  LoadingSecne::kOnlineSplashSeconds + LoadingSecne::kPreLoadSeconds);
        ASSERT_TRUE(world.tap(StartScene::kTapButton));
        if (flow.fills) {
            EXPECT_TRUE(AdShowInterstitial::instance->adShowPanel->activeSelf());
            ASSERT_TRUE(world.runUntil([&] { return world.sdk().fullScreenAd().has_value(); }, 1.2));
            EXPECT_EQ(world.sdk().fullScreenAd()->format, FullScreenFormat::Interstitial);
        }
    }
    ASSERT_TRUE(world.playUntil([&] { return world.on(MainMenuScene::kMainPanel); }, 8));
    EXPECT_EQ(world.engine.activeScene().name(), SceneName::kMainMenu);

    // --- Main menu -------------------------------------------------------------------------------
    ASSERT_TRUE(world.playUntil([&] { return world.log.count("loop ander") == 3; }, 8));
    EXPECT_FALSE(InitializePlaymakerAds::splashInterAD);
    ASSERT_TRUE(world.playUntil([&] { return world.tap("play"); }, 30));

    // --- Garage ---------------------------------------------------------------------------------
    EXPECT_EQ(world.text("TruckCashText"), "Free");
    ASSERT_TRUE(world.tap("next"));
    world.advance(1.1);
    ASSERT_TRUE(world.tap("buy"));
    EXPECT_TRUE(world.on("NotEnoughCashPanel"));
    ASSERT_TRUE(world.tap("NotEnoughCashPanel/back"));
    world.settings().setInt(SavedKeys::kTotalCash, fleet[1].price);  // the cash of a few levels
    ASSERT_TRUE(world.tap("buy"));
    ASSERT_TRUE(world.tap("AreSurePanel/yes"));
    EXPECT_EQ(world.settings().getInt(busUnlockedKey(1), 0), 1);
    EXPECT_EQ(cash(world.settings()), 0);
    ASSERT_TRUE(world.playUntil([&] { return world.on("ui_kit"); }, 12)) << "the celebration ends";

    ASSERT_TRUE(world.tap("next"));
    world.advance(1.1);
    const int needed = fleet[2].videosToUnlock;
    for (int watched = 1; watched <= needed; ++watched) {
        SCOPED_TRACE(watched);
        if (flow.fills) {
            ASSERT_TRUE(
                world.playUntil([&] { return AdsWrapper::get(world.engine).isRewardVideoAvailable(); }, 30));
        }
        ASSERT_TRUE(world.tap(MainMenuScene::kUnlockVideoButton));
        if (!flow.fills) {
            EXPECT_EQ(world.ui().toast().text(), "Network Error...");
            break;
        }
        ASSERT_TRUE(world.playUntil(
            [&] { return world.text("Count") == std::to_string(watched) + "/" + std::to_string(needed); },
            40));
    }
    const int bus = flow.fills ? 2 : 1;
    EXPECT_EQ(world.settings().getInt(busUnlockedKey(2), 0), flow.fills ? 1 : 0);
    if (!flow.fills) {
        ASSERT_TRUE(world.tap("previous"));
        world.advance(1.1);
    }
    ASSERT_TRUE(world.playUntil([&] { return world.tap("select"); }, 12));
    EXPECT_EQ(world.settings().getInt(SavedKeys::kSelectedBus, -1), bus);

    // --- Level selection --------------------------------------------------------------------------
    EXPECT_FALSE(world.on("Lock1"));
    for (int level = 2; level <= kLastLevel; ++level)
        EXPECT_TRUE(world.on("Lock" + std::to_string(level))) << level;
    if (flow.fills) {
        ASSERT_TRUE(
            world.playUntil([&] { return AdsWrapper::get(world.engine).isRewardVideoAvailable(); }, 30));
    }
    ASSERT_TRUE(world.tap("LockVideo3"));
    if (flow.fills) {
        ASSERT_TRUE(world.playUntil([&] { return !world.on("Lock3"); }, 40));
    }
    EXPECT_EQ(world.on("Lock3"), !flow.fills);
    EXPECT_EQ(world.settings().getInt(SavedKeys::kRewardedLevel, 0), flow.fills ? 1 : 0);
    const int level = flow.fills ? 3 : 1;
    ASSERT_TRUE(world.playUntil([&] { return world.tap("Level" + std::to_string(level)); }, 5));

    // --- Loading screen ---------------------------------------------------------------------------
    EXPECT_TRUE(world.on(MainMenuScene::kLoadingScreen));
    if (flow.fills) {
        ASSERT_TRUE(world.runUntil(
            [] {
                return SideBannerAds::Instance->bannerAdView &&
                       SideBannerAds::Instance->bannerAdView->isVisible();
            },
            1));
        ASSERT_TRUE(world.runUntil([&] { return world.sdk().fullScreenAd().has_value(); }, 3.2));
        EXPECT_EQ(world.sdk().fullScreenAd()->format, FullScreenFormat::Interstitial);
    }
    // The level is played to its end by the autopilot, through the on-screen controls.
    Autopilot& pilot = AutopilotSetup::create(world.engine, test::shippedContent(), AutopilotGoal::Complete);
    std::string progress;
    pilot.onProgress = [&progress](const std::string& line) { progress += line + "\n"; };
    ASSERT_TRUE(world.playUntil([&] { return world.tap(MainMenuScene::kTapButton); }, 12));

    // --- The level ---------------------------------------------------------------------------------
    world.advanceFrames(2);
    ASSERT_EQ(world.engine.activeScene().name(), SceneName::kGamePlay);
    GameManager& game = *GameManager::instance;
    EXPECT_EQ(game.levelNo, level);
    EXPECT_EQ(game.selectedVehicle.get(), game.PlayerBusses[static_cast<size_t>(bus)].get());
    EXPECT_TRUE(game.selectedVehicle->activeSelf());

    // --- Complete, "next", home -----------------------------------------------------------------
    ASSERT_TRUE(world.playUntil([&] { return pilot.finished(); }, pilot.gameTimeLimit + 10)) << progress;
    ASSERT_TRUE(pilot.result().succeeded) << pilot.result().reason << "\n" << progress;
    EXPECT_TRUE(pilot.result().levelCompleted);
    world.engine.destroy(pilot.object());  // the player takes over again
    ASSERT_TRUE(world.playUntil([&] { return world.tap("MissionCompletePanel/next"); }, 10));
    // After a level opened by a video, "next" goes back to the progress frontier.
    const int following = flow.fills ? 1 : 2;
    EXPECT_EQ(world.settings().getInt(SavedKeys::kLevelNo, -1), following);
    EXPECT_EQ(world.settings().getInt(SavedKeys::kRewardedLevel, -1), 0);
    ASSERT_TRUE(world.playUntil(
        [&] {
            return GameManager::instance && GameManager::instance.get() != &game &&
                   world.on(GamePlayScene::kPauseButton);
        },
        15));
    EXPECT_EQ(GameManager::instance->levelNo, following);
    ASSERT_TRUE(world.playUntil([&] { return world.tap(GamePlayScene::kPauseButton); }, 5));
    ASSERT_TRUE(world.playUntil([&] { return world.tap("PausePanel/home"); }, 5));
    ASSERT_TRUE(world.playUntil([&] { return world.on(MainMenuScene::kMainPanel); }, 8));
    EXPECT_EQ(world.engine.activeScene().name(), SceneName::kMainMenu);
    EXPECT_FLOAT_EQ(world.engine.time().timeScale, 1);
    EXPECT_EQ(world.settings().getInt(SavedKeys::kRewardedLevel, -1), 0);
    // The level a video opened is locked again; the progress made stays open.
    ASSERT_TRUE(world.playUntil([&] { return world.tap("play"); }, 10));
    ASSERT_TRUE(world.playUntil([&] { return world.tap("select"); }, 10));
    EXPECT_FALSE(world.on("Lock1"));
    EXPECT_EQ(world.on("Lock2"), flow.fills);
    EXPECT_TRUE(world.on("Lock3"));
}

INSTANTIATE_TEST_SUITE_P(Ads, MenuFlow,
                         ::testing::Values(Flow{"online_every_unit_fills", true, "fill", true},
                                           Flow{"offline", false, "fill", true},
                                           Flow{"nofill", true, "nofill", false},
                                           Flow{"never", true, "never", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace br
