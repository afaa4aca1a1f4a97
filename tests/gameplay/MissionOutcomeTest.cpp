/*
 * Plays levels of the real gameplay scene to an outcome and checks what follows: the panels shown,
 * the cash paid, the level unlocked, the freeze and the ways out. Tests begin with start(), which
 * loads a scene and points gm at it, then call GameManager methods directly and read the effect
 * from scene objects, stored settings and the engine's time scale. Frames advanced by the fixture
 * keep coming while the game is frozen at time scale 0, so counts and ads still progress there.
 * Settings survive a scene load within a test, so cash is compared with a reading taken
 * beforehand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/Haptics.h"
#include "gameplay/GameManager.h"
#include "gameplay/SavedKeys.h"
#include "menus/LoadingSecne.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/FillSchedule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AppServices.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "support/SceneFixture.h"

using namespace br;

namespace {

// The gameplay scene on a given level, with reward-video loads that never fill unless told.
struct Outcome : ::testing::Test, test::SceneFixture {
    // Points at the manager of the scene loaded by the latest start(). Leaving that scene destroys
    // the object, so checks made after a scene change go through GameManager::instance instead.
    GameManager* gm = nullptr;

    // The time scale and the ad schedule are set before the scene loads, so whatever the new scene
    // requests already meets them. With the default schedule no reward video becomes ready.
    void start(int level, FillSchedule ads = FillSchedule::never()) {
        // Process-wide: an earlier test's full-screen ad may have left it up, a fresh run has it down.
        LoadingSecne::adclick = false;
        engine.setTimeScale(1);
        AdsSdk::ensure(engine).setDefaultSchedule(ads);
        gm = &loadGameplay(level, 0);
    }
    // An empty reference reads as off, and so does an object whose parent is inactive.
    bool on(const Ref<SceneObject>& o) const { return o && o->activeInHierarchy(); }
    float scale() const { return engine.time().timeScale; }
    int32_t totalCash() { return cash(settings()); }
    // Runs real frames until the label stops changing, collecting every value it showed.
    std::vector<std::string> countOn(UiText& label, int frames = 200) {
        std::vector<std::string> shown;
        for (int i = 0; i < frames; ++i) {
            // The first pass records the label before a frame has run; empty() guards back()
            // there. Repeats collapse, so "0", "0", "17" is kept as "0", "17".
            if (shown.empty() || shown.back() != label.text()) shown.push_back(label.text());
            advanceFrames(1);
        }
        // The loop's last frame can still change the label after its last look, so the final value
        // is taken here. back() needs an element, so frames must be at least 1.
        if (shown.back() != label.text()) shown.push_back(label.text());
        return shown;
    }
};

}  // namespace

TEST_F(Outcome, CompletionFreezesTheGameAndCountsFiveHundredInRealTime) {
    start(1);
    const int32_t before = totalCash();
    gm->GameComplete();
    EXPECT_EQ(scale(), 0.0f);
    EXPECT_TRUE(on(gm->MissioncompletePanel));
    EXPECT_FALSE(on(gm->BusAudioSource));
    EXPECT_FALSE(gm->gp->enabled());
    // Nothing is paid until the count has run out.
    EXPECT_EQ(totalCash(), before);
    std::vector<std::string> shown = countOn(*gm->totalCashLCText);
    std::vector<std::string> expected{""};
    // Steps of 17 give 0, 17, 34 and so on up to 493 (29 times 17). The next step would be 510,
    // past the reward, so the label goes straight to 500.
    for (int n = 0; n < 500; n += 17)
        expected.push_back(std::to_string(n));
    expected.push_back("500");
    // The first frame of the count may already show its first step.
    if (shown.front() != "") expected.erase(expected.begin());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(totalCash(), before + 500);
    // Paying the reward does not let the game run again; only leaving the level does.
    EXPECT_EQ(scale(), 0.0f);
}

// Whichever outcome comes first decides the panel and the payment, so the later calls must neither
// swap the panel nor pay a second time. Both orders are tried, since either method could lack the
// guard.
TEST_F(Outcome, OnlyTheFirstOutcomeCounts) {
    struct Case {
        bool completeFirst;
    };
    for (Case c : {Case{true}, Case{false}}) {
        start(3);
        const int32_t before = totalCash();
        if (c.completeFirst) {
            gm->GameComplete();
            gm->GameFail();
            gm->GameComplete();
        } else {
            gm->GameFail();
            gm->GameComplete();
            gm->GameFail();
        }
        EXPECT_EQ(on(gm->MissioncompletePanel), c.completeFirst);
        EXPECT_EQ(on(gm->MissionFailPanel), !c.completeFirst);
        // Two seconds outlast the count, so the reward is in the settings when it is read.
        advance(2);
        const int32_t paid = totalCash() - before;
        if (c.completeFirst) {
            EXPECT_EQ(paid, 500);
        } else {
            EXPECT_GE(paid, 100);
            EXPECT_LE(paid, 149);
            EXPECT_EQ(gm->totalCashLFText->text(), std::to_string(paid));
        }
        // Pausing a finished level does nothing (a resume would unfreeze the result).
        gm->BUttonAction("pause");
        EXPECT_FALSE(on(gm->PausePanel));
        // Restarting sets the time scale back and replaces the finished scene before the next case
        // loads its own.
        gm->BUttonAction("restart");
        advanceFrames(2);
    }
}

TEST_F(Outcome, AFailPaysAnAmountFromTheRangeAndTheLabelEndsOnIt) {
    std::vector<int> paid;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        start(2);
        // Seeding comes after the load, so random numbers drawn while the scene is set up cannot
        // shift the draw made by GameFail().
        engine.random().reseed(seed);
        const int32_t before = totalCash();
        gm->GameFail();
        advance(2);
        const int amount = totalCash() - before;
        EXPECT_GE(amount, 100);
        EXPECT_LE(amount, 149);
        EXPECT_EQ(gm->totalCashLFText->text(), std::to_string(amount));
        paid.push_back(amount);
    }
    // Not one fixed amount.
    EXPECT_NE(std::count(paid.begin(), paid.end(), paid.front()), static_cast<long>(paid.size()));
}

TEST_F(Outcome, AFinishedRewardVideoPaysAThousandMoreOnce) {
    start(1);
    const int32_t before = totalCash();
    gm->GameComplete();
    // Lets the completion count finish, so its 500 is paid and the label rests on 500 before the
    // bonus starts.
    advance(1.5);
    // Reports a finished video straight to the manager, so no ad has to load or play here.
    gm->CompleteMethod(true, "house");
    EXPECT_FALSE(on(gm->rewardedBtn));
    std::vector<std::string> shown = countOn(*gm->totalCashLCText);
    // The bonus counts on from the completion reward.
    EXPECT_EQ(shown.front(), "500");
    EXPECT_EQ(shown[1], "517");
    // The label stops at the size of the bonus, not at the sum, while the cash gains both: 500 +
    // 1000 = 1500.
    EXPECT_EQ(shown.back(), "1000");
    EXPECT_EQ(totalCash(), before + 1500);
}

TEST_F(Outcome, TheRewardButtonPlaysAVideoAndAWatchedOnePaysFifteenHundredInAll) {
    // Unlike the default schedule this one fills loads, so the whole path through the ad SDK runs:
    // load, show, watch, close and pay.
    start(1, FillSchedule::fill(0.2));
    // Three seconds of video against the 3.1 seconds advanced below, so the close tap comes after
    // the end and counts as watched.
    AdsSdk::ensure(engine).options().rewardVideoSeconds = 3;
    advance(8);  // the reward videos load
    const int32_t before = totalCash();
    gm->GameComplete();
    advance(1.0);
    gm->RewardedVideo();
    advanceFrames(1);
    ASSERT_TRUE(AdsSdk::ensure(engine).fullScreenAd().has_value());
    advance(3.1);
    ASSERT_TRUE(AdsSdk::ensure(engine).tapCloseButton());
    advance(2.0);
    EXPECT_EQ(totalCash(), before + 1500);
    EXPECT_EQ(gm->totalCashLCText->text(), "1000");
    EXPECT_FALSE(on(gm->rewardedBtn));
    // The toast belongs to the case where no video is ready, so a video that did play must not
    // bring it up.
    EXPECT_FALSE(ui().toast().visible());
}

TEST_F(Outcome, AVideoWatchedWhileTheRewardIsStillCountingEndsTheLabelOnTheBonus) {
    start(1);
    const int32_t before = totalCash();
    gm->GameComplete();
    // The label moves at most one step a frame, so after five frames the count is far from 500 and
    // the completion reward is still unpaid. Both amounts must arrive although the counts overlap.
    advanceFrames(5);
    gm->CompleteMethod(true, "house");
    advance(2);
    EXPECT_EQ(gm->totalCashLCText->text(), "1000");
    EXPECT_EQ(totalCash(), before + 1500);
}

TEST_F(Outcome, AVideoClosedEarlyPaysNothingAndKeepsTheButton) {
    start(1);
    gm->GameComplete();
    advance(1.5);
    // Read after the completion count, so the 500 is already included and any difference would
    // come from the video.
    const int32_t before = totalCash();
    gm->CompleteMethod(false, "house");
    advance(1.5);
    EXPECT_TRUE(on(gm->rewardedBtn));
    EXPECT_EQ(totalCash(), before);
}

TEST_F(Outcome, NoVideoReadyShowsTheToastAtTheRightEdge) {
    start(1);
    gm->GameComplete();
    gm->RewardedVideo();
    Toast& toast = ui().toast();
    EXPECT_TRUE(toast.visible());
    EXPECT_EQ(toast.text(), "Video Not Available");
    EXPECT_EQ(toast.position(), ui().screenPoint(1, 0.5f));
    // No frame has run since the toast appeared, so its full 1.5 seconds remain.
    EXPECT_FLOAT_EQ(toast.remaining(), 1.5f);
}

// Completing the highest open level opens the next one, so 3 with 3 stored gives 4. Replaying
// level 2 with 3 stored keeps 3, and level 10 keeps 10 because nothing follows it.
TEST_F(Outcome, CompletingUnlocksOnlyAtTheFrontier) {
    struct Case {
        int level;
        int stored;  // 0: absent
        int expected;
    };
    // A fresh install first: "LevelCompleted" absent counts as 1.
    const Case cases[] = {{1, 0, 2}, {3, 3, 4}, {2, 3, 3}, {9, 9, 10}, {10, 10, 10}, {5, 9, 9}};
    // Settings carry over from case to case, so the case without a stored value works only in
    // first place: completing level 1 writes 2.
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        if (c.stored) settings().setInt(SavedKeys::kLevelCompleted, c.stored);
        start(c.level);
        gm->GameComplete();
        EXPECT_EQ(settings().getInt(SavedKeys::kLevelCompleted, 1), c.expected);
        gm->BUttonAction("restart");
        advanceFrames(2);
    }
}

TEST_F(Outcome, TheRatePanelFollowsEvenLevelsUntilRated) {
    for (int rated : {0, 1})
        for (int level = 1; level <= 10; ++level) {
            SCOPED_TRACE("level " + std::to_string(level) + " rated " + std::to_string(rated));
            settings().setInt(SavedKeys::kRated, rated);
            start(level);
            gm->GameComplete();
            // The complete panel comes first: the rate request follows once its count is paid.
            EXPECT_FALSE(on(gm->RateUsPanel));
            advance(1.0);
            ASSERT_FALSE(gm->rewardPending());
            // Level 4 asks while unrated; level 5, or level 4 once rated, does not.
            EXPECT_EQ(on(gm->RateUsPanel), rated == 0 && level % 2 == 0);
            gm->BUttonAction("restart");
            advanceFrames(2);
        }
}

TEST_F(Outcome, RateNowStoresRatedAndOpensTheStorePageLaterOnlyCloses) {
    start(2);
    gm->GameComplete();
    advance(1.0);
    ASSERT_TRUE(on(gm->RateUsPanel));
    gm->BUttonAction("later");
    EXPECT_FALSE(on(gm->RateUsPanel));
    // Putting it off leaves the stored value at 0, which is why the second half can finish level 2
    // again and be asked once more.
    EXPECT_EQ(settings().getInt(SavedKeys::kRated, 0), 0);
    EXPECT_TRUE(engine.app().openedURLs().empty());

    gm->BUttonAction("restart");
    advanceFrames(2);
    start(2);
    gm->GameComplete();
    advance(1.0);
    gm->BUttonAction("rateNow");
    EXPECT_FALSE(on(gm->RateUsPanel));
    EXPECT_EQ(settings().getInt(SavedKeys::kRated, 0), 1);
    ASSERT_EQ(engine.app().openedURLs().size(), 1u);
    EXPECT_EQ(engine.app().openedURLs()[0], gm->rateUrl);
}

TEST_F(Outcome, LeavingTheSceneSetsTheTimeScaleBackToOne) {
    struct Case {
        const char* action;
        int nextLevel;  // stored "LevelNo" after the action
        double realSeconds;
    };
    // From level 3, "next" stores 4 while the other two keep 3. "next" also needs more time,
    // because it holds a loading panel before the scene changes.
    const Case cases[] = {{"next", 4, 3.6}, {"restart", 3, 0.1}, {"home", 3, 0.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        start(3);
        gm->GameComplete();
        ASSERT_EQ(scale(), 0.0f);
        // A Ref turns false once its object is destroyed, which shows that the old scene is gone;
        // the raw gm pointer cannot tell.
        Ref<GameManager> old(gm);
        // Home has a method of its own, because BUttonAction ignores the name "home".
        if (std::string(c.action) == "home")
            gm->Homebutton();
        else
            gm->BUttonAction(c.action);
        // No time has passed since the action, so the scale is reset by the call itself and not by
        // the next scene.
        EXPECT_EQ(scale(), 1.0f);
        EXPECT_EQ(settings().getInt(SavedKeys::kLevelNo, 1), c.nextLevel);
        advance(c.realSeconds);
        EXPECT_FALSE(old);
        if (std::string(c.action) == "home") {
            EXPECT_EQ(engine.activeScene().name(), SceneName::kMainMenu);
            continue;
        }
        // A fresh gameplay scene on the stored level.
        ASSERT_TRUE(GameManager::instance);
        EXPECT_EQ(GameManager::instance->levelNo, c.nextLevel);
        EXPECT_FALSE(GameManager::instance->adShow);
    }
}

TEST_F(Outcome, NextShowsTheLoadingPanelFirstAndAfterTheLastLevelGoesToTheFirst) {
    start(10);
    gm->GameComplete();
    gm->BUttonAction("next");
    EXPECT_TRUE(on(gm->loadingpnl));
    EXPECT_EQ(settings().getInt(SavedKeys::kLevelNo, 0), 1);
    advance(3.0);
    // Three seconds in, the old scene still stands behind the loading panel; 0.6 seconds later the
    // new one has replaced it.
    EXPECT_TRUE(gm == GameManager::instance.get());
    advance(0.6);
    EXPECT_EQ(GameManager::instance->levelNo, 1);
}

TEST_F(Outcome, HomeOpensTheMainMenu) {
    start(2);
    gm->Homebutton();
    advanceFrames(2);
    EXPECT_FALSE(GameManager::instance);
    EXPECT_EQ(engine.activeScene().name(), SceneName::kMainMenu);
    EXPECT_NE(engine.find("MainMenuController"), nullptr);
}

TEST_F(Outcome, PauseFreezesAndSilencesResumeBringsBothBack) {
    start(1);
    gm->BUttonAction("pause");
    EXPECT_EQ(scale(), 0.0f);
    EXPECT_TRUE(on(gm->PausePanel));
    EXPECT_FALSE(on(gm->BusAudioSource));
    EXPECT_FALSE(gm->gp->enabled());
    gm->BUttonAction("resume");
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_FALSE(on(gm->PausePanel));
    EXPECT_TRUE(on(gm->BusAudioSource));
    EXPECT_TRUE(gm->gp->enabled());
    EXPECT_TRUE(gm->gp->isPlaying());
}

TEST_F(Outcome, ResumeKeepsSoundAndMusicOffForAPlayerWhoSwitchedThemOff) {
    settings().setInt(SavedKeys::kSound, 0);
    settings().setInt(SavedKeys::kMusic, 0);
    start(1);
    gm->BUttonAction("pause");
    gm->BUttonAction("resume");
    // Resume follows the stored switches instead of turning on everything that pause turned off.
    EXPECT_FALSE(on(gm->BusAudioSource));
    EXPECT_FALSE(gm->gp->isPlaying());
}

TEST_F(Outcome, UnknownButtonNamesDoNothing) {
    start(1);
    // Names are matched exactly, so "Pause" with a capital is not "pause".
    for (const char* name : {"", "Pause", "home", "quit"})
        gm->BUttonAction(name);
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_FALSE(on(gm->PausePanel));
}

TEST_F(Outcome, TheRadioCyclesSecondTrackOffFirstTrack) {
    start(1);
    struct Step {
        const AudioClipPtr* clip;
        bool playing;
        bool offShown;
    };
    // Three states form the cycle; the fourth tap lands on the second track again and shows that
    // it wraps round. An empty clip pointer skips the clip check for the silent state.
    const Step steps[] = {{&gm->music2, true, false},
                          {nullptr, false, true},
                          {&gm->music1, true, false},
                          {&gm->music2, true, false}};
    for (const Step& s : steps) {
        gm->RadioButton();
        EXPECT_EQ(gm->gp->isPlaying(), s.playing);
        // Looks at the marker's own switch, so a hidden parent does not affect the result.
        EXPECT_EQ(gm->musicOff->activeSelf(), s.offShown);
        if (s.clip) {
            EXPECT_EQ(gm->gp->clip(), *s.clip);
        }
    }
}

// The phone vibrates on the horn and on a lost level while "Vibration" is on (its default), and
// never while it is off.
TEST_F(Outcome, TheHornAndALostLevelVibrateOnlyWithVibrationOn) {
    // -1 stores nothing and so tests the default. It has to come first, because the values stored
    // by later rounds persist.
    for (const int setting : {-1, 1, 0}) {
        SCOPED_TRACE(setting);
        if (setting >= 0) settings().setInt(SavedKeys::kVibration, setting);
        start(1);
        const int before = engine.app().vibrations();
        gm->HornPlayEnter(true);
        // Letting go adds no buzz, so a press and a release together count as one.
        gm->HornPlayEnter(false);
        const int afterHorn = engine.app().vibrations();
        gm->GameFailFor(GameManager::FailReason::Barrier);
        gm->GameFailFor(GameManager::FailReason::Barrier);  // one outcome, one buzz
        const int buzzes = setting == 0 ? 0 : 1;
        EXPECT_EQ(afterHorn - before, buzzes);
        EXPECT_EQ(engine.app().vibrations() - afterHorn, buzzes);
        if (buzzes) {
            EXPECT_EQ(engine.app().lastVibrationMs(), Haptics::kFailMs);
        }
    }
}

TEST_F(Outcome, TheHornLoopsWhileHeld) {
    start(1);
    gm->HornPlayEnter(true);
    EXPECT_TRUE(gm->thisSource->isPlaying());
    EXPECT_TRUE(gm->thisSource->loop());
    EXPECT_EQ(gm->thisSource->clip(), gm->hornClip);
    gm->HornPlayEnter(false);
    EXPECT_FALSE(gm->thisSource->isPlaying());
    // Release also takes the clip off the source, so it does not stay loaded with the horn.
    EXPECT_EQ(gm->thisSource->clip(), nullptr);
}

TEST_F(Outcome, ComingBackToTheGameShowsAnAppOpenAdUnlessAFullScreenAdWasJustAskedFor) {
    struct Case {
        bool pausedFirst;  // the pause asks for an interstitial
        bool appOpenShown;
    };
    for (Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.pausedFirst ? "after the pause interstitial" : "plain return");
        start(1, FillSchedule::fill(0.2));
        AdsSdk& sdk = AdsSdk::ensure(engine);
        advance(3);
        if (c.pausedFirst) {
            gm->BUttonAction("pause");
            // The interstitial comes up some time after the pause, so the test waits before
            // looking for it.
            advance(1.5);
            ASSERT_TRUE(sdk.fullScreenAd().has_value());
            ASSERT_EQ(sdk.fullScreenAd()->format, FullScreenFormat::Interstitial);
            sdk.tapCloseButton();
            advanceFrames(3);
        }
        engine.setAppInBackground(true);
        // A frame runs in the background and more follow the return, so the engine gets to see
        // both changes.
        advanceFrames(1);
        engine.setAppInBackground(false);
        advanceFrames(2);
        // fullScreenAd() is empty when nothing is shown, so it is tested before its format is
        // read.
        const bool appOpen = sdk.fullScreenAd() && sdk.fullScreenAd()->format == FullScreenFormat::AppOpen;
        EXPECT_EQ(appOpen, c.appOpenShown);
        if (sdk.fullScreenAd()) sdk.tapCloseButton();
        advanceFrames(2);
        gm->BUttonAction("restart");
        advance(31);  // let the wrapper lower its flag before the next case
    }
}
