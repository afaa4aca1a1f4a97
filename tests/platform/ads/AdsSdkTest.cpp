/*
 * Steps a simulated ad SDK through an engine by hand and checks what a game can see of it, from
 * the text of the --ads option to the events that banner, interstitial, rewarded and app-open ads
 * raise. A FillSchedule decides how and when a load is answered. The usual path is to build a
 * world with a schedule, create an ad, attach listeners, call loadAd, step frames until the answer
 * arrives, then show and step again. Loads and full-screen shows take effect on a later frame, so
 * an expectation placed straight after such a call proves that nothing has happened yet. With zero
 * latency a single frame is enough for the answer.
 */
#include "platform/ads/AdsSdk.h"

#include <gtest/gtest.h>

#include "ads/AdsTestWorld.h"
#include "platform/ads/AppOpenAd.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/core/Random.h"
#include "support/Advance.h"

namespace br {
namespace {

using test::advance;
using testing::AdsTestWorld;

TEST(AdsOption, ParsesEveryFormAndRefusesBadValuesWithASentence) {
    struct Case {
        const char* value;
        const char* described;  // nullptr: refused
    };
    // The refused rows each break one rule: no text, a cut-off name, an argument on a form that
    // takes none, a count that is missing, negative, fractional or too large, a probability above
    // 1 or not a number, and a latency that is missing, negative, infinite, too long or followed
    // by stray text.
    const Case cases[] = {
        {"fill", "fill@0.5"},
        {"nofill", "nofill@0.5"},
        {"flaky", "random:0.5@0.5"},
        {"never", "never"},
        {"fail:3", "fail:3@0.5"},
        {"fail:0@2", "fail:0@2"},
        {"random:0.25@1.5", "random:0.25@1.5"},
        {"nofill@0", "nofill@0"},
        {"", nullptr},
        {"fil", nullptr},
        {"fill:2", nullptr},
        {"fail", nullptr},
        {"fail:", nullptr},
        {"fail:-1", nullptr},
        {"fail:2.5", nullptr},
        {"fail:99999", nullptr},
        {"random:1.5", nullptr},
        {"random:nan", nullptr},
        {"fill@", nullptr},
        {"fill@-1", nullptr},
        {"fill@inf", nullptr},
        {"fill@601", nullptr},
        {"fill@1x", nullptr},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto schedule = parseAdsOption(c.value, error);
        if (c.described) {
            // An ASSERT, since the next line dereferences the optional.
            ASSERT_TRUE(schedule) << c.value << ": " << error;
            EXPECT_EQ(schedule->describe(), c.described) << c.value;
            // What describe() writes parses back to the same schedule.
            const auto again = parseAdsOption(schedule->describe(), error);
            ASSERT_TRUE(again) << c.value;
            EXPECT_EQ(again->describe(), schedule->describe());
        } else {
            EXPECT_FALSE(schedule) << c.value;
            // The refusal must name the option, so that whoever typed the value knows which
            // argument to correct.
            EXPECT_NE(error.find("--ads"), std::string::npos) << c.value << ": " << error;
        }
    }
}

TEST(AdsOption, ARefusedValueIsQuotedCutShortAndPrintable) {
    // Two values of about 100 KiB, one without and one with an argument after the colon, check
    // that the length limit holds for both shapes. The third carries a newline and a terminal
    // escape sequence, neither of which may reach the message raw.
    for (const std::string& value : {std::string(100 * 1024, 'f'), std::string(100 * 1024, 'x') + ":1",
                                     "fill\n\x1b[2J" + std::string(1000, '@')}) {
        std::string error;
        EXPECT_FALSE(parseAdsOption(value, error));
        EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
    }
}

// The index given to decide() counts loads from zero: failThenFill(2) fails loads 0 and 1 and
// fills from load 2 on.
TEST(AdsOption, SchedulesAnswerLoadsInTheirOrder) {
    // One generator serves all the cases. The random schedules listed have probability 0 or 1, so
    // the expected answers do not depend on this seed.
    Random random(3);
    using O = FillSchedule::Outcome;
    struct Case {
        FillSchedule schedule;
        std::vector<O> answers;
    };
    const Case cases[] = {
        {FillSchedule::fill(), {O::Fill, O::Fill, O::Fill}},
        {FillSchedule::noFill(), {O::Fail, O::Fail, O::Fail}},
        {FillSchedule::failThenFill(2), {O::Fail, O::Fail, O::Fill, O::Fill}},
        {FillSchedule::never(), {O::NoAnswer, O::NoAnswer}},
        {FillSchedule::random(0), {O::Fail, O::Fail}},
        {FillSchedule::random(1), {O::Fill, O::Fill}},
    };
    for (const Case& c : cases)
        for (size_t i = 0; i < c.answers.size(); ++i)
            EXPECT_EQ(c.schedule.decide(static_cast<int>(i), random), c.answers[i])
                << c.schedule.describe() << " #" << i;
}

// Collects the outcomes of 40 interstitial loads of one unit on a random schedule.
std::vector<bool> randomFills(uint64_t seed) {
    // The SDK is added to an object by hand here because the seed is passed to its constructor.
    Engine engine;
    SceneObject& object = engine.createObject("sdk");
    AdsSdk& sdk = object.addComponent<AdsSdk>(AdsSdkOptions{}, seed);
    sdk.setDefaultSchedule(FillSchedule::random(0.5, 0));
    std::vector<bool> fills;
    // Holds the ads until the function returns, so none is released with its answer still due. It
    // is declared after fills, which the listeners refer to, and so is destroyed before it.
    std::vector<std::shared_ptr<InterstitialAd>> ads;
    for (int i = 0; i < 40; ++i) {
        auto ad = InterstitialAd::create(sdk, "unit");
        ad->loaded.add([&fills] { fills.push_back(true); });
        ad->failedToLoad.add([&fills](const AdError&) { fills.push_back(false); });
        ad->loadAd({});
        ads.push_back(ad);
        // Two frames let the zero-latency answer arrive before the next load goes out, which keeps
        // the outcomes in request order.
        engine.frame(0.02);
        engine.frame(0.02);
    }
    return fills;
}

TEST(AdsSdk, RandomScheduleRepeatsForTheSameSeed) {
    const auto a = randomFills(11);
    EXPECT_EQ(a.size(), 40u);
    EXPECT_EQ(a, randomFills(11));
    EXPECT_NE(a, randomFills(12));
    // Both outcomes must occur: a schedule that gave the same answer each time would pass the
    // equality check above without drawing anything at random.
    EXPECT_NE(std::count(a.begin(), a.end(), true), 0);
    EXPECT_NE(std::count(a.begin(), a.end(), false), 0);
}

// Latency is zero here, so any delay comes from the rule that callbacks wait for the main loop.
// Game code can therefore attach listeners or finish its own bookkeeping after the call without
// being re-entered.
TEST(AdsSdk, AnswersArriveOnALaterFrameNeverInsideTheCall) {
    AdsTestWorld world(FillSchedule::fill(0));
    bool initialized = false;
    world.sdk->initialize([&](const InitializationStatus&) { initialized = true; });
    auto interstitial = InterstitialAd::create(*world.sdk, "inter");
    bool loaded = false;
    interstitial->loaded.add([&] { loaded = true; });
    interstitial->loadAd({});
    auto banner = BannerView::create(*world.sdk, "banner", AdSize::banner(), AdPosition::Top);
    banner->loadAd({});
    EXPECT_FALSE(initialized);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(banner->isLoaded());

    world.engine.frame(0.02);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(banner->isLoaded());
    // Initialization is only required to finish within these 0.1 s, not on the same frame as the
    // loads.
    advance(world.engine, 0.1);
    EXPECT_TRUE(initialized);

    // Showing is deferred as well: neither the ad nor the focus change appears until the next
    // frame.
    interstitial->show();
    EXPECT_FALSE(world.sdk->fullScreenAd());
    EXPECT_TRUE(world.focus->calls.empty());
    world.engine.frame(0.02);
    EXPECT_TRUE(world.sdk->fullScreenAd());
}

TEST(AdsSdk, LatencyRunsOnRealTimeWhileTheGameIsFrozen) {
    AdsTestWorld world(FillSchedule::fill(0.5));
    world.engine.setTimeScale(0);
    auto ad = InterstitialAd::create(*world.sdk, "inter");
    ad->loadAd({});
    // 0.44 s falls just short of the 0.5 s latency and the further 0.1 s brings the total to 0.54
    // s, leaving room for the size of a frame step.
    advance(world.engine, 0.44);
    EXPECT_FALSE(ad->isLoaded());
    advance(world.engine, 0.1);
    EXPECT_TRUE(ad->isLoaded());
}

// Three units load but only two answer: "bad" fails by its schedule, the empty id is refused, and
// "dead" stays silent for the whole 5 s. The errors come in the order of the loads that caused
// them.
TEST(AdsSdk, FailuresCarryMessageAndResponseInfoAndNeverAnswersNothing) {
    AdsTestWorld world;
    world.sdk->setSchedule("bad", FillSchedule::noFill(0));
    world.sdk->setSchedule("dead", FillSchedule::never());
    std::vector<AdError> errors;
    int answers = 0;
    auto bad = InterstitialAd::create(*world.sdk, "bad");
    auto dead = InterstitialAd::create(*world.sdk, "dead");
    auto empty = InterstitialAd::create(*world.sdk, "");
    for (auto* ad : {&bad, &dead, &empty}) {
        (*ad)->loaded.add([&] { ++answers; });
        (*ad)->failedToLoad.add([&](const AdError& e) {
            ++answers;
            errors.push_back(e);
        });
        (*ad)->loadAd({});
    }
    advance(world.engine, 5);
    ASSERT_EQ(answers, 2);
    EXPECT_EQ(errors[0].message, "No fill.");
    EXPECT_NE(errors[0].responseInfo.find("bad"), std::string::npos);
    EXPECT_EQ(errors[1].message, "Invalid ad unit id.");
    // A request that is never answered still counts as a load.
    EXPECT_EQ(world.sdk->loadCount("dead"), 1);
}

// The first load would be answered at 0.2 s, but a second one replaces it at 0.1 s and is due at
// 0.3 s. By 0.6 s both latencies have run out, yet only one loaded event may have been raised.
TEST(AdsSdk, SupersededAndDestroyedLoadsAreDropped) {
    AdsTestWorld world(FillSchedule::fill(0.2));
    auto view = BannerView::create(*world.sdk, "banner", AdSize::banner(), AdPosition::Top);
    int loadedEvents = 0;
    view->loaded.add([&] { ++loadedEvents; });
    view->loadAd({});
    advance(world.engine, 0.1);
    view->loadAd({});
    advance(world.engine, 0.5);
    EXPECT_EQ(loadedEvents, 1);

    auto doomed = InterstitialAd::create(*world.sdk, "inter");
    bool heard = false;
    doomed->loaded.add([&] { heard = true; });
    doomed->loadAd({});
    // Destroyed while its answer is still 0.2 s away; the wait below outlasts that latency, so
    // silence means the answer was dropped.
    doomed->destroy();
    advance(world.engine, 0.5);
    EXPECT_FALSE(heard);
    EXPECT_FALSE(doomed->isLoaded());
}

TEST(AdsSdk, BannerShowsItselfWhenLoadedAndHonoursHideAndDestroy) {
    AdsTestWorld world(FillSchedule::fill(0.2));
    auto mrec = BannerView::create(*world.sdk, "mrec", AdSize::mediumRectangle(), AdPosition::BottomLeft);
    auto top = BannerView::create(*world.sdk, "top", AdSize::banner(), AdPosition::TopRight);
    mrec->loadAd({});
    top->loadAd({});
    top->hide();  // hidden while its load runs: stays off when it fills
    EXPECT_TRUE(world.sdk->visibleBanners().empty());
    advance(world.engine, 0.3);
    auto visible = world.sdk->visibleBanners();
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0].adUnitId, "mrec");
    EXPECT_EQ(visible[0].position, AdPosition::BottomLeft);
    EXPECT_EQ(visible[0].widthDp, 300);
    EXPECT_EQ(visible[0].heightDp, 250);
    EXPECT_TRUE(top->isLoaded());

    // Unlike full-screen ads, banners react to show() and hide() at once: the list is read again
    // with no frame in between.
    top->show();
    mrec->hide();
    visible = world.sdk->visibleBanners();
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0].adUnitId, "top");
    EXPECT_EQ(visible[0].widthDp, 320);
    EXPECT_EQ(visible[0].heightDp, 50);

    top->destroy();
    EXPECT_TRUE(world.sdk->visibleBanners().empty());
    // By now top is destroyed and mrec is loaded but hidden; letting go of the handles must not
    // bring either back.
    top.reset();
    mrec.reset();
    EXPECT_TRUE(world.sdk->visibleBanners().empty());
}

// Three ways of closing must end alike: one closed event, the app back in the foreground, and one
// loss of focus followed by one return.
TEST(AdsSdk, InterstitialTakesFocusAndGivesItBackWhenClosed) {
    struct Case {
        const char* how;
        double autoClose;
        std::function<void(AdsTestWorld&)> close;
    };
    // An autoClose of 0 keeps the ad up until something closes it. The "back" case closes it
    // without waiting for the close button to appear.
    const Case cases[] = {
        {"auto-close", 2.0, [](AdsTestWorld& w) { advance(w.engine, 2.1); }},
        {"close button", 0,
         [](AdsTestWorld& w) {
             EXPECT_FALSE(w.sdk->tapCloseButton());  // not shown in the first second
             advance(w.engine, 1.1);
             EXPECT_TRUE(w.sdk->fullScreenAd()->closeButtonVisible);
             EXPECT_TRUE(w.sdk->tapCloseButton());
             w.engine.frame(0.02);
         }},
        {"back", 0,
         [](AdsTestWorld& w) {
             w.sdk->closeFullScreenAd();
             w.engine.frame(0.02);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A fresh world per case, so that the recorded focus calls start out empty.
        AdsTestWorld world(FillSchedule::fill(0));
        world.sdk->options().interstitialAutoCloseSeconds = c.autoClose;
        auto ad = InterstitialAd::create(*world.sdk, "inter");
        int closed = 0;
        ad->closed.add([&] { ++closed; });
        ad->loadAd({});
        world.engine.frame(0.02);
        ad->show();
        world.engine.frame(0.02);
        ASSERT_TRUE(world.sdk->fullScreenAd());
        EXPECT_EQ(world.sdk->fullScreenAd()->format, FullScreenFormat::Interstitial);
        EXPECT_TRUE(world.engine.appInBackground());
        EXPECT_EQ(world.focus->calls, std::vector<bool>{true});
        EXPECT_FALSE(ad->isLoaded());  // shown once

        c.close(world);
        EXPECT_FALSE(world.sdk->fullScreenAd());
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(world.engine.appInBackground());
        EXPECT_EQ(world.focus->calls, (std::vector<bool>{true, false}));
    }
}

// The video lasts 3 s. After 1 s about 2 s remain and the close button does not work yet; another
// 2.1 s brings the total to 3.1 s, past the end, so the reward is earned before the player closes
// the ad.
TEST(AdsSdk, RewardIsEarnedOnlyWhenTheVideoPlaysToItsEnd) {
    for (bool watchToEnd : {true, false}) {
        SCOPED_TRACE(watchToEnd ? "watched" : "closed early");
        AdsTestWorld world(FillSchedule::fill(0));
        world.sdk->options().rewardVideoSeconds = 3;
        auto ad = RewardedAd::create(*world.sdk, "reward");
        std::vector<std::string> events;
        ad->opening.add([&] { events.push_back("opening"); });
        ad->earnedReward.add([&](const Reward&) { events.push_back("earned"); });
        ad->closed.add([&] { events.push_back("closed"); });
        ad->loadAd({});
        world.engine.frame(0.02);
        ad->show();
        advance(world.engine, 1);
        EXPECT_NEAR(world.sdk->fullScreenAd()->countdownSeconds(), 2, 0.05);
        EXPECT_FALSE(world.sdk->tapCloseButton());
        if (watchToEnd) {
            advance(world.engine, 2.1);
            EXPECT_TRUE(world.sdk->fullScreenAd()->rewardEarned);
            EXPECT_TRUE(world.sdk->tapCloseButton());
        } else {
            // Closes the ad directly, because the close button was still refused at this point.
            world.sdk->closeFullScreenAd();
        }
        world.engine.frame(0.02);
        // Runs well past the 2 s the video had left, to show that a video closed early does not
        // pay out afterwards.
        advance(world.engine, 5);
        const std::vector<std::string> expected =
            watchToEnd ? std::vector<std::string>{"opening", "earned", "closed"}
                       : std::vector<std::string>{"opening", "closed"};
        EXPECT_EQ(events, expected);
        EXPECT_FALSE(world.engine.appInBackground());
    }
}

TEST(AdsSdk, ShowsThatCannotHappenFailOnTheMainLoop) {
    AdsTestWorld world(FillSchedule::fill(0));
    auto first = RewardedAd::create(*world.sdk, "first");
    auto second = RewardedAd::create(*world.sdk, "second");
    auto unloaded = RewardedAd::create(*world.sdk, "unloaded");
    std::vector<std::string> failures;
    // The pointer ad is captured by value because the loop variable is gone by the time the
    // listener runs; the shared pointers it points at live until the test ends.
    for (auto* ad : {&first, &second, &unloaded})
        (*ad)->failedToShow.add(
            [&, ad](const AdError& e) { failures.push_back((*ad)->adUnitId() + ": " + e.message); });
    first->loadAd({});
    second->loadAd({});
    world.engine.frame(0.02);
    first->show();
    world.engine.frame(0.02);
    second->show();  // another full-screen ad is up
    unloaded->show();
    EXPECT_TRUE(failures.empty());
    world.engine.frame(0.02);
    // Failures are reported in the order of the show() calls, and the ad already on screen is left
    // undisturbed.
    EXPECT_EQ(failures, (std::vector<std::string>{"second: Another full-screen ad is showing.",
                                                  "unloaded: The ad is not loaded."}));
    EXPECT_EQ(world.sdk->fullScreenAd()->adUnitId, "first");
}

TEST(AdsSdk, AppOpenAdReportsItsFiveEventsAndShowsOnce) {
    AdsTestWorld world(FillSchedule::fill(0));
    std::shared_ptr<AppOpenAd> ad;
    // An app-open ad has no object to listen on before it loads: load() hands it over through the
    // callback, so ad stays null until the next frame.
    AppOpenAd::load(*world.sdk, "open", ScreenOrientation::LandscapeLeft, {},
                    [&](std::shared_ptr<AppOpenAd> loaded, const std::optional<AdError>& error) {
                        EXPECT_FALSE(error);
                        ad = std::move(loaded);
                    });
    EXPECT_FALSE(ad);
    world.engine.frame(0.02);
    ASSERT_TRUE(ad);
    EXPECT_EQ(world.sdk->loadHistory().back().orientation, ScreenOrientation::LandscapeLeft);

    std::vector<std::string> events;
    ad->presented.add([&] { events.push_back("presented"); });
    ad->impressionRecorded.add([&] { events.push_back("impression"); });
    ad->paid.add([&](const AdValue& v) {
        events.push_back("paid " + v.currencyCode + " " + std::to_string(v.value));
    });
    ad->dismissed.add([&] { events.push_back("dismissed"); });
    ad->failedToPresent.add([&](const AdError& e) { events.push_back("failed: " + e.message); });
    ad->show();
    world.engine.frame(0.02);
    // The close button already works one frame after the show, where an interstitial makes the
    // player wait a second.
    EXPECT_TRUE(world.sdk->tapCloseButton());
    world.engine.frame(0.02);
    // The second show of the same ad must raise a failure and not repeat the earlier events.
    ad->show();
    world.engine.frame(0.02);
    EXPECT_EQ(events, (std::vector<std::string>{"presented", "impression", "paid USD 1500", "dismissed",
                                                "failed: The ad has already been shown."}));
}

// The test drops its only reference before the frame that puts the ad on screen, so the SDK has to
// keep the ad and its listeners alive until it is dismissed.
TEST(AdsSdk, ShownAdKeepsReportingAfterTheGameDropsIt) {
    AdsTestWorld world(FillSchedule::fill(0));
    std::shared_ptr<AppOpenAd> ad;
    AppOpenAd::load(
        *world.sdk, "open", ScreenOrientation::Portrait, {},
        [&](std::shared_ptr<AppOpenAd> loaded, const std::optional<AdError>&) { ad = std::move(loaded); });
    world.engine.frame(0.02);
    bool dismissed = false;
    ad->dismissed.add([&] { dismissed = true; });
    ad->show();
    ad.reset();  // a newer load replaced it while it is on screen
    world.engine.frame(0.02);
    world.sdk->closeFullScreenAd();
    world.engine.frame(0.02);
    EXPECT_TRUE(dismissed);
}

// destroy() comes between the show request and the frame that carries it out. The ad still appears
// and still returns focus when closed; only its events are silenced.
TEST(AdsSdk, DestroyedInterstitialStaysOnScreenButRaisesNothing) {
    AdsTestWorld world(FillSchedule::fill(0));
    world.sdk->options().interstitialAutoCloseSeconds = 0;
    auto ad = InterstitialAd::create(*world.sdk, "inter");
    bool closed = false;
    ad->closed.add([&] { closed = true; });
    ad->loadAd({});
    world.engine.frame(0.02);
    ad->show();
    ad->destroy();
    world.engine.frame(0.02);
    ASSERT_TRUE(world.sdk->fullScreenAd());
    world.sdk->closeFullScreenAd();
    world.engine.frame(0.02);
    EXPECT_FALSE(closed);
    EXPECT_FALSE(world.engine.appInBackground());
}

TEST(AdsSdk, RequestConfigurationAndExtrasAreRecorded) {
    AdsTestWorld world(FillSchedule::fill(0));
    world.sdk->setRequestConfiguration({TagFlag::True, MaxAdContentRating::G, TagFlag::True});
    EXPECT_EQ(world.sdk->requestConfiguration().maxAdContentRating, MaxAdContentRating::G);
    AdRequest request;
    // Adding "npa" again replaces its value, so the request carries two extras and not three.
    request.addExtra("npa", "0").addExtra("rdp", "1").addExtra("npa", "1");
    auto ad = InterstitialAd::create(*world.sdk, "inter");
    ad->loadAd(request);
    ASSERT_EQ(world.sdk->loadHistory().size(), 1u);
    const AdRequest& sent = world.sdk->loadHistory()[0].request;
    ASSERT_EQ(sent.extras().size(), 2u);
    EXPECT_EQ(*sent.extra("npa"), "1");
    EXPECT_EQ(*sent.extra("rdp"), "1");
    // A key that was not added gives a null pointer, so callers must check before dereferencing.
    EXPECT_EQ(sent.extra("other"), nullptr);
}

// The history is bounded while the counters are not. With a limit of L, the 10 * L requests are
// numbered 0 to 10 * L - 1; the oldest record kept is number 9 * L and the newest is 10 * L - 1.
TEST(AdsSdk, LoadHistoryKeepsOnlyTheNewestRecordsOfALongFailingRun) {
    AdsTestWorld world(FillSchedule::noFill(0));
    auto ad = InterstitialAd::create(*world.sdk, "inter");
    const size_t requests = 10 * AdsSdk::kLoadHistoryLimit;
    for (size_t i = 0; i < requests; ++i) {
        ad->loadAd(AdRequest{}.addExtra("n", std::to_string(i)));
        world.engine.frame(0.02);
    }
    const auto& history = world.sdk->loadHistory();
    ASSERT_EQ(history.size(), AdsSdk::kLoadHistoryLimit);
    EXPECT_EQ(world.sdk->loadRequestCount(), requests);
    EXPECT_EQ(world.loads("inter"), static_cast<int>(requests));
    EXPECT_EQ(*history.front().request.extra("n"), std::to_string(requests - AdsSdk::kLoadHistoryLimit));
    EXPECT_EQ(*history.back().request.extra("n"), std::to_string(requests - 1));
    EXPECT_LT(history.front().realTime, history.back().realTime);
}

TEST(AdsSdk, EnsureFindsOrCreatesTheEngineService) {
    Engine engine;
    EXPECT_EQ(AdsSdk::find(engine), nullptr);
    AdsSdk& made = AdsSdk::ensure(engine);
    EXPECT_EQ(&AdsSdk::ensure(engine), &made);
    EXPECT_EQ(AdsSdk::find(engine), &made);
    // The service goes away with its object. The lookup is checked after a frame has run, and from
    // then on find() returns null instead of a stale pointer.
    engine.destroy(made.object());
    engine.frame(0.02);
    EXPECT_EQ(AdsSdk::find(engine), nullptr);
}

}  // namespace
}  // namespace br
