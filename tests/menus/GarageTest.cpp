/*
 * Checks the garage screen of the main menu, from browsing the buses to buying, unlocking by video
 * and selecting one. A test drives it as a player would, through taps or BtnActions calls on a
 * simulated menu, and lets simulated time pass. It then reads back what is on screen and what is
 * stored in the settings. Saved values a test depends on go in before the menu opens, so the
 * garage meets them as an existing save. Expected names, prices and video counts come from the
 * shipped fleet content, not from copies kept here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "ads/AdsWrapper.h"
#include "ads/SideBannerAds.h"
#include "content/MainMenuScene.h"
#include "menus/MenuWorld.h"
#include "menus/RewardVideo.h"
#include "platform/ads/BannerView.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/FilledImage.h"
#include "platform/ui/UiSystem.h"
#include "world/moveTowards.h"

namespace br {
namespace {

using test::MenuWorld;
using test::shots;

// Holds the world each test plays in. GoogleTest builds a new fixture for every test, so cash,
// unlocks and the bus on show don't carry over between tests, only between steps of one test.
struct Garage : ::testing::Test {
    MenuWorld world;
    int buses = static_cast<int>(test::shippedContent().fleet.buses.size());

    // The default schedule leaves ads unfilled, so tests run without videos unless a derived
    // fixture passes another schedule.
    explicit Garage(std::optional<FillSchedule> ads = FillSchedule::noFill(0.1)) : world(ads) {}

    // Goes in through the "play" button of the main menu. The tap is checked with EXPECT because
    // ASSERT macros can't be used in a function that returns a value; a failed tap is reported but
    // the code carries on.
    VehicleSelectionController& open() {
        world.openMainMenu();
        EXPECT_TRUE(world.tap("play"));
        world.advanceFrames(2);
        return world.garage();
    }
    // Presses are two frames apart, and the full browse time passes only after the last one, so
    // the checks that follow see a settled garage. With times at 0 it presses nothing and only
    // waits.
    void browse(const char* button, int times) {
        for (int i = 0; i < times; ++i) {
            world.garage().BtnActions(button);
            world.advanceFrames(2);
        }
        world.advance(VehicleSelectionController::kBrowseSeconds + 0.05);
    }
    // Depends on component order: the effects source is the second AudioSource on the menu object,
    // so adding another before it would make the shutter counts read the wrong one.
    AudioSource& effects() { return *world.menu().object().getComponents<AudioSource>()[1]; }
    // There is no range check, so i must lie between 0 and buses - 1.
    const BusEntry& bus(int i) const { return test::shippedContent().fleet.buses[static_cast<size_t>(i)]; }
};

TEST_F(Garage, FirstVisitShowsTheFreeBusReadyToSelect) {
    // Several tests here use bus 2 by index, which takes a fleet of at least three.
    ASSERT_GE(buses, 3);
    VehicleSelectionController& garage = open();
    // The fallback of -1 tells a key that was never written from one stored as 0: opening the
    // garage must itself store the free bus as unlocked.
    EXPECT_EQ(world.settings().getInt(busUnlockedKey(0), -1), 1);
    EXPECT_EQ(world.text("TruckCashText"), "Free");
    EXPECT_EQ(world.text("BusName"), bus(0).name);
    EXPECT_TRUE(world.on("select"));
    EXPECT_FALSE(world.on("LockedImage"));
    EXPECT_FALSE(world.on("buy"));
    EXPECT_FALSE(world.on(MainMenuScene::kUnlockVideoButton));
    // Ratings are out of 100 while the slider fill runs from 0 to 1, so a speed of 70 would fill
    // 0.7.
    EXPECT_FLOAT_EQ(garage.SpeedSlider->fillAmount(), static_cast<float>(bus(0).ratings.speed) / 100);
    // The starting cash, the one value every reader of the balance uses.
    EXPECT_EQ(world.text("TotalCash"), std::to_string(kStartingCash));
}

TEST_F(Garage, LockedBusShowsItsLockPriceAndVideoCount) {
    open();
    browse("next", 1);
    EXPECT_EQ(world.garage().busOnShow(), 1);
    EXPECT_TRUE(world.on("LockedImage"));
    EXPECT_TRUE(world.on("buy"));
    EXPECT_TRUE(world.on(MainMenuScene::kUnlockVideoButton));
    EXPECT_FALSE(world.on("select"));
    EXPECT_EQ(world.text("TruckCashText"), std::to_string(bus(1).price));
    EXPECT_EQ(world.text("Count"), "0/" + std::to_string(bus(1).videosToUnlock));
    EXPECT_EQ(world.text("BusName"), bus(1).name);
}

// Browsing wraps round at both ends; only "previous" plays the shutter.
TEST_F(Garage, BrowsingWrapsRoundAndOnlyPreviousPlaysTheShutter) {
    open();
    struct Case {
        const char* button;
        int presses;
        int expected;
        int shutters;
    };
    // The cases run in one garage and each starts where the last ended. In a fleet of 5 the bus on
    // show goes 0, 4, 0, 0, 4, 0: back over the start, forward over the end, one full round, then
    // to each end without wrapping. Reordering them would break the expected values.
    const Case cases[] = {
        {"previous", 1, buses - 1, 1}, {"next", 1, 0, 0},
        {"next", buses, 0, 0},         {"next", buses - 1, buses - 1, 0},
        {"previous", buses - 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " x" + std::to_string(c.presses));
        world.advanceFrames(30);
        // Only the first press is measured, with the count read before and right after it, which
        // is why shutters is 1 even for the case with several "previous" presses.
        const int before = shots(effects(), "shutter");
        world.garage().BtnActions(c.button);
        EXPECT_EQ(shots(effects(), "shutter") - before, c.shutters);
        world.advanceFrames(2);
        // The first press was made above, so browse does the rest; for a single press that is zero
        // more and just the wait.
        browse(c.button, c.presses - 1);
        EXPECT_EQ(world.garage().busOnShow(), c.expected);
    }
}

TEST_F(Garage, BusesDriveThroughTheShowroomOneWay) {
    VehicleSelectionController& garage = open();
    SceneObject* leaving = garage.Trucks[0].get();
    SceneObject* arriving = garage.Trucks[1].get();
    EXPECT_FALSE(arriving->activeSelf());
    garage.BtnActions("next");
    world.advanceFrames(2);
    EXPECT_TRUE(arriving->activeSelf());
    // Each bus has its own set of points: the arriving one heads for its current point while the
    // leaving one heads for its next point.
    EXPECT_EQ(arriving->getComponent<moveTowards>()->target.get(), garage.currentTarget[1].get());
    EXPECT_EQ(leaving->getComponent<moveTowards>()->target.get(), garage.nextTarget[0].get());
    const float startX = arriving->transform().position().x;
    // The arriving bus has already moved for two frames, so its start at the previous point is
    // checked with a wide tolerance.
    EXPECT_NEAR(startX, garage.prevTarget[1]->transform().position().x, 0.5f);
    world.advance(6);
    EXPECT_NEAR(arriving->transform().position().x, garage.currentTarget[1]->transform().position().x, 1e-3f);
    EXPECT_NEAR(leaving->transform().position().x, garage.nextTarget[0]->transform().position().x, 1e-3f);
    EXPECT_TRUE(leaving->activeSelf()) << "the leaving bus stays where it drove to";
}

// "buy" with exactly the price asks first and its "yes" unlocks the bus and leaves nothing; one
// less opens the not-enough-cash panel with the rectangle banner and changes nothing.
TEST_F(Garage, BuyingNeedsAtLeastThePrice) {
    // Tests both sides of the limit: for a price of 1000 the first pass holds 999 and is refused,
    // the second holds 1000 and ends with 0.
    for (int shortBy : {1, 0}) {
        SCOPED_TRACE(shortBy);
        // Each pass gets its own world, so the refused attempt can't affect the purchase.
        MenuWorld run(FillSchedule::noFill(0.1));
        // Only the rectangle banner is given a fill, because the refused pass needs a real banner
        // view to look at.
        run.sdk().setSchedule(test::shippedContent().ads.rectangleBanner.high, FillSchedule::fill(0.1));
        const int price = bus(1).price;
        run.settings().setInt(SavedKeys::kTotalCash, price - shortBy);
        run.openMainMenu();
        ASSERT_TRUE(run.tap("play"));
        run.garage().BtnActions("next");
        run.advance(1.1);
        ASSERT_TRUE(run.tap("buy"));
        const bool bought = shortBy == 0;
        EXPECT_EQ(run.on("AreSurePanel"), bought);
        EXPECT_EQ(cash(run.settings()), price - shortBy) << "nothing is spent on one tap";
        if (bought) {
            ASSERT_TRUE(run.tap("AreSurePanel/yes"));
        }
        run.advance(0.3);
        EXPECT_FALSE(run.on("AreSurePanel"));
        EXPECT_EQ(run.settings().getInt(busUnlockedKey(1), 0), bought ? 1 : 0);
        EXPECT_EQ(cash(run.settings()), bought ? 0 : price - shortBy);
        EXPECT_EQ(run.on("NotEnoughCashPanel"), !bought);
        EXPECT_EQ(run.garage().SelectBtn->activeSelf(), bought);
        EXPECT_EQ(run.garage().LockedImage->activeSelf(), !bought);
        EXPECT_EQ(run.text("TotalCash"), std::to_string(bought ? 0 : price - shortBy));
        if (!bought) {
            // Must be fatal, since the next lines dereference the view.
            ASSERT_TRUE(SideBannerAds::Instance->bannerAdView);
            EXPECT_TRUE(SideBannerAds::Instance->bannerAdView->isVisible());
            ASSERT_TRUE(run.tap("NotEnoughCashPanel/back"));
            EXPECT_FALSE(run.on("NotEnoughCashPanel"));
            EXPECT_FALSE(SideBannerAds::Instance->bannerAdView->isVisible());
        }
    }
}

TEST_F(Garage, APurchaseIsCelebratedAndStoresNothingMore) {
    world.settings().setInt(SavedKeys::kTotalCash, bus(1).price);
    VehicleSelectionController& garage = open();
    browse("next", 1);
    ASSERT_TRUE(world.tap("buy"));
    ASSERT_TRUE(world.tap("AreSurePanel/yes"));
    // The celebration hides the normal interface at once. The waits below add up: the cinematic
    // camera is on at 1.5 seconds, the confetti plays by 3.5, and by 9.5 the usual camera and
    // buttons are back.
    EXPECT_FALSE(world.on("ui_kit"));
    world.advance(1.5);
    EXPECT_TRUE(garage.cinematic_cam->activeSelf());
    EXPECT_FALSE(garage.real_cam->activeSelf());
    EXPECT_FALSE(garage.confetti->isPlaying());
    world.advance(2);
    EXPECT_TRUE(garage.confetti->isPlaying());
    world.advance(6);
    EXPECT_TRUE(garage.real_cam->activeSelf());
    EXPECT_FALSE(garage.cinematic_cam->activeSelf());
    EXPECT_TRUE(world.on("ui_kit"));
    EXPECT_TRUE(world.on("select"));
}

// An owned bus says so where a locked one shows its price, before and after it is bought.
TEST_F(Garage, AnOwnedBusShowsThatItIsOwnedInsteadOfItsPrice) {
    world.settings().setInt(busUnlockedKey(2), 1);
    world.settings().setInt(SavedKeys::kTotalCash, bus(1).price);
    open();
    // Two steps on from bus 0 lands on bus 2, stored as owned above; one step back then shows bus
    // 1, still locked and priced.
    browse("next", 2);
    EXPECT_EQ(world.text("TruckCashText"), VehicleSelectionController::kOwnedText);
    browse("previous", 1);
    EXPECT_EQ(world.text("TruckCashText"), std::to_string(bus(1).price));
    ASSERT_TRUE(world.tap("buy"));
    ASSERT_TRUE(world.tap("AreSurePanel/yes"));
    EXPECT_EQ(world.text("TruckCashText"), VehicleSelectionController::kOwnedText);
}

// "no" closes the question and spends nothing; "buy" on an owned bus asks nothing.
TEST_F(Garage, SayingNoToThePurchaseKeepsTheCash) {
    world.settings().setInt(SavedKeys::kTotalCash, bus(1).price);
    open();
    browse("next", 1);
    ASSERT_TRUE(world.tap("buy"));
    EXPECT_NE(world.text("AreSurePanel/Text").find(std::to_string(bus(1).price)), std::string::npos)
        << "the question names the price";
    ASSERT_TRUE(world.tap("AreSurePanel/no"));
    EXPECT_FALSE(world.on("AreSurePanel"));
    EXPECT_EQ(cash(world.settings()), bus(1).price);
    EXPECT_EQ(world.settings().getInt(busUnlockedKey(1), 0), 0);
    browse("previous", 1);
    // Bus 0 is owned and its "buy" button is hidden, so the action is called directly to reach the
    // controller anyway.
    world.garage().BtnActions("buy");
    EXPECT_FALSE(world.on("AreSurePanel"));
}

// The garage opens on the stored selected bus, on the turntable and ready to select; a stored bus
// that is locked, or past the fleet, opens on the free bus.
TEST_F(Garage, OpensOnTheSelectedBusWhenThePlayerOwnsIt) {
    const struct {
        int selected;
        bool owned;
        int onShow;
    } cases[] = {{2, true, 2}, {2, false, 0}, {99, true, 0}, {-3, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        MenuWorld run(FillSchedule::noFill(0.1));
        run.settings().setInt(SavedKeys::kSelectedBus, c.selected);
        if (c.owned && c.selected >= 0 && c.selected < buses)
            run.settings().setInt(busUnlockedKey(c.selected), 1);
        run.openMainMenu();
        ASSERT_TRUE(run.tap("play"));
        run.advanceFrames(2);
        VehicleSelectionController& garage = run.garage();
        EXPECT_EQ(garage.busOnShow(), c.onShow);
        EXPECT_EQ(run.text("BusName"), bus(c.onShow).name);
        EXPECT_TRUE(run.on("select"));
        for (int i = 0; i < buses; ++i)
            EXPECT_EQ(garage.Trucks[static_cast<size_t>(i)]->activeSelf(), i == c.onShow) << "bus " << i;
        EXPECT_NEAR(garage.Trucks[static_cast<size_t>(c.onShow)]->transform().position().x,
                    garage.currentTarget[static_cast<size_t>(c.onShow)]->transform().position().x, 1e-3f);
        // Browsing on goes from there.
        garage.BtnActions("next");
        run.advance(VehicleSelectionController::kBrowseSeconds + 0.05);
        // The remainder covers a start on the last bus: in a fleet of 3, going on from bus 2 gives
        // 3 % 3, which is bus 0.
        EXPECT_EQ(garage.busOnShow(), (c.onShow + 1) % buses);
    }
}

// A save holding the largest count an int can hold keeps it there, instead of wrapping to a
// negative count; the bus still unlocks.
TEST_F(Garage, AnUnlockVideoOnAFullCountSaturates) {
    world.settings().setInt(totalVideosKey(1), std::numeric_limits<int32_t>::max());
    VehicleSelectionController& garage = open();
    browse("next", 1);
    // Calls the completion step directly, so no ad has to play. The stored count is already far
    // past the number needed, so this one call must unlock the bus.
    garage.CompleteMethodVeh();
    EXPECT_EQ(world.settings().getInt(totalVideosKey(1), 0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(world.settings().getInt(busUnlockedKey(1), 0), 1);
}

TEST_F(Garage, UnlockVideosCountOneByOneAndTheLastUnlocks) {
    VehicleSelectionController& garage = open();
    browse("next", 1);
    const int needed = bus(1).videosToUnlock;
    // Pins the shipped number because the check at the end expects the literal text "3/3".
    ASSERT_EQ(needed, 3);
    for (int watched = 1; watched <= needed; ++watched) {
        SCOPED_TRACE(watched);
        garage.CompleteMethodVeh();
        EXPECT_EQ(world.text("Count"), std::to_string(watched) + "/" + std::to_string(needed));
        // With three needed, the passes for 1 and 2 must leave the bus locked, and only the third
        // swaps the video button for "select".
        const bool unlocked = watched == needed;
        EXPECT_EQ(world.settings().getInt(busUnlockedKey(1), 0), unlocked ? 1 : 0);
        EXPECT_EQ(world.on("select"), unlocked);
        EXPECT_EQ(world.on(MainMenuScene::kUnlockVideoButton), !unlocked);
    }
    // Progress is kept per bus while browsing away and back.
    browse("next", 1);
    EXPECT_EQ(world.text("Count"), "0/" + std::to_string(bus(2).videosToUnlock));
    browse("previous", 1);
    EXPECT_EQ(world.text("Count"), "3/3");
}

TEST_F(Garage, NoVideoReadyShowsTheNetworkToastAndChangesNothing) {
    open();
    browse("next", 1);
    for (const char* button : {MainMenuScene::kUnlockVideoButton, MainMenuScene::kCashVideoButton}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(world.tap(button));
        const Toast& toast = world.ui().toast();
        EXPECT_TRUE(toast.visible());
        EXPECT_EQ(toast.text(), "Network Error...");
        // Brackets the toast's life: still up at 2.9 seconds and gone by 3.1. It also clears the
        // first button's toast, so the second button has to raise its own.
        world.advance(2.9);
        EXPECT_TRUE(toast.visible());
        world.advance(0.2);
        EXPECT_FALSE(toast.visible());
    }
    // The bus marker is stored although no video played, while the video count and the cash stay
    // as they were.
    EXPECT_EQ(world.settings().getInt(SavedKeys::kWatchVideo, 0), kWatchVideoForBus);
    EXPECT_EQ(world.settings().getInt(totalVideosKey(1), 0), 0);
    EXPECT_EQ(cash(world.settings()), kStartingCash);
    EXPECT_FALSE(world.sdk().fullScreenAd());
}

// The same garage, but with a schedule that fills ad requests, for tests that need a video to
// play.
struct GarageWithVideos : Garage {
    GarageWithVideos() : Garage(FillSchedule::fill(0.1)) {
        MainMenuController::appOpenStarted = true;  // no cold-start app-open ad in the way
    }
};

TEST_F(GarageWithVideos, ACashVideoWatchedToItsEndPaysThreeHundredAndAnAbortedOneNothing) {
    open();
    for (bool toTheEnd : {true, false}) {
        SCOPED_TRACE(toTheEnd);
        // Videos take time to load, and the second pass needs a new one after the first was shown,
        // so each pass waits up to 10 seconds for one to be ready.
        ASSERT_TRUE(
            world.runUntil([&] { return AdsWrapper::get(world.engine).isRewardVideoAvailable(); }, 10));
        // Read again on each pass, so the reward from the finished video counts as part of the
        // starting balance for the aborted one.
        const int before = cash(world.settings());
        ASSERT_TRUE(world.tap(MainMenuScene::kCashVideoButton));
        ASSERT_TRUE(world.runUntil([&] { return world.sdk().fullScreenAd().has_value(); }, 1));
        if (!toTheEnd) {
            // Lets the ad run for 3 seconds before closing it, so this is a video that was started
            // and then abandoned.
            world.advance(3);
            world.sdk().closeFullScreenAd();
        }
        world.watchFullScreenAd();
        EXPECT_EQ(cash(world.settings()), before + (toTheEnd ? VehicleSelectionController::kVideoReward : 0));
        EXPECT_EQ(world.text("TotalCash"), std::to_string(cash(world.settings())));
        EXPECT_TRUE(world.log.contains(std::string("-> Completed ") + (toTheEnd ? "True" : "False")));
    }
}

TEST_F(Garage, SelectStoresTheBusOnShowAndOpensTheLevelSelection) {
    // Bus 2 must be owned beforehand, as a locked bus shows no "select" button to tap.
    world.settings().setInt(busUnlockedKey(2), 1);
    open();
    browse("next", 2);
    ASSERT_TRUE(world.tap("select"));
    EXPECT_EQ(world.settings().getInt(SavedKeys::kSelectedBus, -1), 2);
    EXPECT_TRUE(world.on(MainMenuScene::kLevelPanel));
    EXPECT_FALSE(world.on(MainMenuScene::kGaragePanel));
    EXPECT_FALSE(world.on(MainMenuScene::kShowroom));
    // Back from the level selection, the garage still shows the same bus.
    ASSERT_TRUE(world.tap("LevelSelectionPanel/back"));
    EXPECT_EQ(world.garage().busOnShow(), 2);
    // Leaving the garage for the main panel must hide the showroom as well, just as going on to
    // the level selection did.
    ASSERT_TRUE(world.tap("backmm"));
    EXPECT_TRUE(world.on(MainMenuScene::kMainPanel));
    EXPECT_FALSE(world.on(MainMenuScene::kShowroom));
}

}  // namespace
}  // namespace br
