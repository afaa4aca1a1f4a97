#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdRequest.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/FillSchedule.h"
#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"

namespace br {

class BannerView;

/// Tunable behaviour of the simulated ad network.
struct AdsSdkOptions {
    /// Real seconds from initialize() to its completion.
    double initLatencySeconds = 0.1;
    /// Real seconds a reward video plays before its reward is earned and it may close.
    double rewardVideoSeconds = 15;
    /// Real seconds an interstitial stays up before it closes by itself; 0 keeps it up until closed.
    double interstitialAutoCloseSeconds = 5;
    /// Real seconds before an interstitial shows its close button.
    double interstitialCloseButtonSeconds = 1;
    /// Real seconds an app-open ad stays up before it closes by itself; 0 keeps it up until closed.
    double appOpenAutoCloseSeconds = 0;
    /// What the paid event of an app-open ad reports.
    AdValue paidValue{"USD", 1500};
};

/// A banner view that is on screen, for the renderer.
struct BannerState {
    std::string adUnitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
    /// Size in density-independent pixels; 0 width means the full screen width.
    int widthDp = 0;
    int heightDp = 0;
};

/// The full-screen ad on screen, for the renderer and the backend's input.
struct FullScreenAdState {
    FullScreenFormat format = FullScreenFormat::Interstitial;
    std::string adUnitId;
    /// Real seconds since it came up.
    double elapsedSeconds = 0;
    /// Real seconds it runs for: the video length or the auto-close time; 0 when it waits for the player.
    double lengthSeconds = 0;
    /// Whether the close button is drawn and tapCloseButton() works.
    bool closeButtonVisible = false;
    /// A reward video that played to its end.
    bool rewardEarned = false;
    /// Real seconds left to run, 0 when none or when it waits for the player.
    double countdownSeconds() const {
        return lengthSeconds > elapsedSeconds ? lengthSeconds - elapsedSeconds : 0;
    }
};

/// What an ad object wants to hear about its full-screen show; each hook runs on the main loop.
struct FullScreenHooks {
    std::function<void()> opened;
    std::function<void()> impression;
    std::function<void(const AdValue&)> paid;
    std::function<void(const Reward&)> rewardEarned;
    std::function<void()> closed;
    std::function<void(const AdError&)> failedToShow;
};

/// One load request the ad network received, kept for tests and diagnostics.
struct LoadRecord {
    AdFormat format;
    std::string adUnitId;
    AdRequest request;
    /// Real time of the request, seconds since the engine started.
    double realTime = 0;
    /// The orientation of an app-open load.
    ScreenOrientation orientation = ScreenOrientation::Portrait;
};

/// The simulated mobile ads SDK: a component on a kept-alive object, registered as the engine's
/// `AdsSdk` service. Ad objects (BannerView, InterstitialAd, RewardedAd, AppOpenAd) send their
/// requests here; every answer is queued and delivered from onFrame, never inside the call that
/// caused it. Latencies run on real time, so ads load while the game is paused.
///
/// A full-screen ad takes the app's focus while it shows (Engine::setAppInBackground(true)) and
/// gives it back when it closes, as a phone does.
class AdsSdk : public Component {
  public:
    /// `seed` fixes the random schedules; without one the SDK draws its seed from the engine's
    /// random generator when it wakes, so a run stays reproducible from the run's seed.
    explicit AdsSdk(AdsSdkOptions options = {}, std::optional<uint64_t> seed = std::nullopt);
    ~AdsSdk() override;

    /// The SDK's published test unit for app-open ads: loads from it are meant for development builds.
    static constexpr std::string_view kAppOpenTestAdUnit = "busride-sim/test/app-open";

    /// The engine's SDK, creating it on a kept-alive object named "AdsSdk" when there is none.
    static AdsSdk& ensure(Engine& engine);
    /// The engine's SDK, or nullptr.
    static AdsSdk* find(const Engine& engine);

    // --- SDK operations ----------------------------------------------------------------
    /// Starts the SDK; `onComplete` runs on the main loop once it is ready (at once next frame
    /// when it already is).
    void initialize(std::function<void(const InitializationStatus&)> onComplete);
    bool initialized() const { return m_initialized; }
    /// Audience settings for every later request.
    void setRequestConfiguration(const RequestConfiguration& configuration) {
        m_configuration = configuration;
    }
    const RequestConfiguration& requestConfiguration() const { return m_configuration; }

    // --- Behaviour of the simulated network ----------------------------------------------
    /// Schedule of every unit without its own.
    void setDefaultSchedule(const FillSchedule& schedule) { m_defaultSchedule = schedule; }
    const FillSchedule& defaultSchedule() const { return m_defaultSchedule; }
    /// Schedule of one ad unit.
    void setSchedule(const std::string& adUnitId, const FillSchedule& schedule) {
        m_schedules[adUnitId] = schedule;
    }
    /// Makes every show of an ad from this unit fail (true) or work again (false).
    void setShowFailure(const std::string& adUnitId, bool fail);
    AdsSdkOptions& options() { return m_options; }
    const AdsSdkOptions& options() const { return m_options; }

    // --- State a renderer draws ----------------------------------------------------------
    /// Banner views on screen, oldest first.
    std::vector<BannerState> visibleBanners() const;
    /// The full-screen ad on screen, if any.
    const std::optional<FullScreenAdState>& fullScreenAd() const { return m_fullScreen; }
    /// Real seconds since the last interstitial or reward video closed, or nothing when none has
    /// closed yet (app-open ads are not counted).
    std::optional<double> secondsSinceFullScreenAdClosed() const;

    // --- Player actions the backend calls ------------------------------------------------
    /// The player leaves the full-screen ad now (back button); a reward video closed before its
    /// end earns nothing. Takes effect on the next frame.
    void closeFullScreenAd();
    /// The player taps the close button; false (and nothing happens) while none is shown.
    bool tapCloseButton();

    // --- History, for tests and diagnostics ----------------------------------------------
    /// Load records kept: the newest ones; older ones are dropped so a long run does not grow.
    static constexpr size_t kLoadHistoryLimit = 300;
    /// The last load requests, oldest first (at most kLoadHistoryLimit).
    const std::deque<LoadRecord>& loadHistory() const { return m_history; }
    /// Load requests made in the whole run, including those no longer kept.
    uint64_t loadRequestCount() const { return m_loadRequests; }
    /// Load requests made so far for one unit, of any format.
    int loadCount(std::string_view adUnitId) const;
    /// Answers still queued.
    size_t pendingEvents() const { return m_queue.size(); }

    // --- Used by the ad objects ----------------------------------------------------------
    /// Records a load and queues its answer: `done` gets no error on a fill, an error on a
    /// failure, and is never called when the schedule does not answer.
    void requestLoad(LoadRecord record, std::function<void(const std::optional<AdError>&)> done);
    /// Queues `action` to run on the main loop after `realSeconds` (at the earliest next frame).
    void post(double realSeconds, std::function<void()> action);
    /// Queues the show of a full-screen ad; it comes up (or fails) on the next frame.
    void showFullScreen(FullScreenFormat format, std::string adUnitId, FullScreenHooks hooks);
    /// Lets the SDK list a banner view for the renderer.
    void registerBanner(const std::shared_ptr<BannerView>& view);

    void onWake() override;
    void onFrame() override;
    void onDestroyed() override;

  private:
    struct Queued {
        double due;
        uint64_t seq;
        std::function<void()> action;
    };

    void present(FullScreenFormat format, const std::string& adUnitId, FullScreenHooks hooks);
    void advanceFullScreen(double realStep);
    void closeNow();
    void deliverDueEvents();
    double now() const;

    AdsSdkOptions m_options;
    std::optional<uint64_t> m_seed;
    Random m_random{1};
    bool m_initialized = false;
    bool m_initializing = false;
    std::vector<std::function<void(const InitializationStatus&)>> m_initCallbacks;
    RequestConfiguration m_configuration;
    FillSchedule m_defaultSchedule;
    std::map<std::string, FillSchedule, std::less<>> m_schedules;
    std::set<std::string, std::less<>> m_showFailures;
    std::map<std::string, int, std::less<>> m_attempts;
    std::deque<LoadRecord> m_history;
    uint64_t m_loadRequests = 0;
    std::vector<Queued> m_queue;
    uint64_t m_nextSeq = 1;
    std::vector<std::weak_ptr<BannerView>> m_banners;
    std::optional<FullScreenAdState> m_fullScreen;
    FullScreenHooks m_fullScreenHooks;
    bool m_closeRequested = false;
    std::optional<double> m_lastFullScreenClose;
};

}  // namespace br
