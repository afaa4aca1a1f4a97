/*
 * Simulates an ad network on one queue of timed actions: initialisation, load answers and
 * full-screen shows are all posted to it, and onFrame() first advances the ad on screen, then runs
 * what is due. A show that succeeds lives in m_fullScreen, with its callbacks in
 * m_fullScreenHooks, until a close request from the player or from its own run time is carried out
 * by advanceFullScreen(). Only one full-screen ad is up at a time; a second show fails through its
 * hook.
 */
#include "platform/ads/AdsSdk.h"

#include <algorithm>

#include "platform/ads/BannerView.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"

namespace br {
namespace {

// Two answers due in the same frame keep the order they were asked in.
constexpr double kDueSlack = 1e-9;

// Width 0 stands for the full screen width, so an adaptive size made without a width passes its 0
// straight through. Landscape lowers an anchored banner from 50 to 32.
void sizeInDp(const AdSize& size, int& width, int& height) {
    switch (size.kind) {
        case AdSizeKind::Banner:
            width = 320, height = 50;
            return;
        case AdSizeKind::MediumRectangle:
            width = 300, height = 250;
            return;
        case AdSizeKind::SmartBanner:
            width = 0, height = 50;
            return;
        case AdSizeKind::AnchoredAdaptive: {
            const bool landscape = size.orientation == ScreenOrientation::LandscapeLeft ||
                                   size.orientation == ScreenOrientation::LandscapeRight;
            width = size.adaptiveWidth;
            height = landscape ? 32 : 50;
            return;
        }
    }
}

}  // namespace

AdsSdk::AdsSdk(AdsSdkOptions options, std::optional<uint64_t> seed) : m_options(options), m_seed(seed) {
    if (m_seed) m_random.reseed(*m_seed);
}

AdsSdk::~AdsSdk() = default;

AdsSdk& AdsSdk::ensure(Engine& engine) {
    if (AdsSdk* sdk = engine.service<AdsSdk>()) return *sdk;
    SceneObject& object = engine.createObject("AdsSdk");
    engine.keepAlive(object);
    AdsSdk& sdk = object.addComponent<AdsSdk>();
    // Registered here as well as on wake: an SDK made while a scene is being built wakes later.
    engine.setService<AdsSdk>(&sdk);
    return sdk;
}

AdsSdk* AdsSdk::find(const Engine& engine) {
    return engine.service<AdsSdk>();
}

void AdsSdk::onWake() {
    if (!m_seed) m_random.reseed(engine().random().next());
    if (!engine().service<AdsSdk>()) engine().setService<AdsSdk>(this);
}

void AdsSdk::onDestroyed() {
    // Only the registered SDK clears the entry, so another instance going away leaves the service
    // in place.
    if (engine().service<AdsSdk>() == this) engine().setService<AdsSdk>(nullptr);
}

double AdsSdk::now() const {
    return engine().time().realTime;
}

void AdsSdk::initialize(std::function<void(const InitializationStatus&)> onComplete) {
    if (onComplete) m_initCallbacks.push_back(std::move(onComplete));
    // Calls made while a start is pending only add their callback; that one start answers them all
    // together.
    if (m_initializing) return;
    m_initializing = true;
    post(m_initialized ? 0 : m_options.initLatencySeconds, [this] {
        m_initializing = false;
        m_initialized = true;
        InitializationStatus status;
        status.adapters = {{"SimulatedNetwork", "Ready"}};
        // The list is moved out before the walk: a callback may call initialize() again, which
        // appends to m_initCallbacks and would otherwise invalidate the loop.
        auto callbacks = std::move(m_initCallbacks);
        m_initCallbacks.clear();
        for (auto& callback : callbacks)
            callback(status);
    });
}

void AdsSdk::setShowFailure(const std::string& adUnitId, bool fail) {
    if (fail)
        m_showFailures.insert(adUnitId);
    else
        m_showFailures.erase(adUnitId);
}

std::vector<BannerState> AdsSdk::visibleBanners() const {
    std::vector<BannerState> out;
    for (const auto& weak : m_banners) {
        // Holding the shared pointer keeps the view alive while its state is copied; a view
        // already gone is skipped.
        auto view = weak.lock();
        if (!view || !view->isVisible()) continue;
        BannerState state{view->adUnitId(), view->size(), view->position()};
        sizeInDp(state.size, state.widthDp, state.heightDp);
        out.push_back(std::move(state));
    }
    return out;
}

void AdsSdk::closeFullScreenAd() {
    if (m_fullScreen) m_closeRequested = true;
}

bool AdsSdk::tapCloseButton() {
    if (!m_fullScreen || !m_fullScreen->closeButtonVisible) return false;
    m_closeRequested = true;
    return true;
}

int AdsSdk::loadCount(std::string_view adUnitId) const {
    auto it = m_attempts.find(adUnitId);
    return it == m_attempts.end() ? 0 : it->second;
}

void AdsSdk::requestLoad(LoadRecord record, std::function<void(const std::optional<AdError>&)> done) {
    record.realTime = now();
    // Copied because the record, with its unit id, is moved into the history below.
    const std::string unit = record.adUnitId;
    // Counts from 0 for the schedule, while the error text adds 1: a unit's first load is decided
    // as attempt 0 and reported as "attempt: 1".
    const int attempt = m_attempts[unit]++;
    ++m_loadRequests;
    m_history.push_back(std::move(record));
    if (m_history.size() > kLoadHistoryLimit) m_history.pop_front();

    // An empty unit is still counted and recorded, but it fails without consulting a schedule, so
    // it leaves the random sequence untouched.
    if (unit.empty()) {
        post(0, [done] { done(AdError{"Invalid ad unit id.", "ad unit: (empty)"}); });
        return;
    }
    auto it = m_schedules.find(unit);
    const FillSchedule& schedule = it == m_schedules.end() ? m_defaultSchedule : it->second;
    const FillSchedule::Outcome outcome = schedule.decide(attempt, m_random);
    if (outcome == FillSchedule::Outcome::NoAnswer) return;
    if (outcome == FillSchedule::Outcome::Fill) {
        // The latency is read now, so changing the schedule later does not move answers already
        // queued.
        post(schedule.latencySeconds, [done] { done(std::nullopt); });
        return;
    }
    AdError error{"No fill.", "ad unit: " + unit + "; attempt: " + std::to_string(attempt + 1) +
                                  "; schedule: " + schedule.describe()};
    post(schedule.latencySeconds, [done, error] { done(error); });
}

void AdsSdk::post(double realSeconds, std::function<void()> action) {
    // A negative delay counts as 0. The sequence number orders actions with equal due times and
    // tells deliverDueEvents() which ones were posted during its own run.
    m_queue.push_back({now() + std::max(0.0, realSeconds), m_nextSeq++, std::move(action)});
}

void AdsSdk::showFullScreen(FullScreenFormat format, std::string adUnitId, FullScreenHooks hooks) {
    post(0, [this, format, unit = std::move(adUnitId), hooks = std::move(hooks)]() mutable {
        present(format, unit, std::move(hooks));
    });
}

void AdsSdk::registerBanner(const std::shared_ptr<BannerView>& view) {
    // Dead entries are dropped only here, when a new view arrives; visibleBanners() skips them
    // until then.
    std::erase_if(m_banners, [](const auto& weak) { return weak.expired(); });
    m_banners.push_back(view);
}

void AdsSdk::onFrame() {
    // Advancing comes first, so an ad that comes up in the delivery below starts at 0 seconds
    // instead of being charged this frame's step, and an ad closing now makes room for a show
    // already queued.
    advanceFullScreen(engine().time().realDeltaTime);
    deliverDueEvents();
}

void AdsSdk::deliverDueEvents() {
    // Answers queued while these run wait for the next frame, so no handler runs inside the
    // call that caused it.
    const uint64_t postedBefore = m_nextSeq;
    const double dueBy = now() + kDueSlack;
    // Each pass scans the whole queue for the earliest due action, the lower sequence number
    // winning a tie. It starts afresh after each action because the action may have changed the
    // queue.
    for (;;) {
        auto next = m_queue.end();
        for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
            if (it->seq >= postedBefore || it->due > dueBy) continue;
            if (next == m_queue.end() || it->due < next->due || (it->due == next->due && it->seq < next->seq))
                next = it;
        }
        if (next == m_queue.end()) return;
        // Taken out and erased before it runs: an action that posts another grows m_queue, which
        // could invalidate the iterator.
        auto action = std::move(next->action);
        m_queue.erase(next);
        if (action) action();
    }
}

void AdsSdk::present(FullScreenFormat format, const std::string& adUnitId, FullScreenHooks hooks) {
    // Both refusals come before any state is touched, so the ad already showing keeps its hooks
    // and its clock.
    if (m_fullScreen) {
        if (hooks.failedToShow)
            hooks.failedToShow(AdError{"Another full-screen ad is showing.", "ad unit: " + adUnitId});
        return;
    }
    if (m_showFailures.contains(adUnitId)) {
        if (hooks.failedToShow)
            hooks.failedToShow(AdError{"The ad could not be shown.", "ad unit: " + adUnitId});
        return;
    }
    FullScreenAdState state;
    state.format = format;
    state.adUnitId = adUnitId;
    switch (format) {
        case FullScreenFormat::Rewarded:
            state.lengthSeconds = m_options.rewardVideoSeconds;
            break;
        case FullScreenFormat::Interstitial:
            state.lengthSeconds = m_options.interstitialAutoCloseSeconds;
            state.closeButtonVisible = m_options.interstitialCloseButtonSeconds <= 0;
            break;
        case FullScreenFormat::AppOpen:
            state.lengthSeconds = m_options.appOpenAutoCloseSeconds;
            state.closeButtonVisible = true;
            break;
    }
    m_fullScreen = state;
    m_fullScreenHooks = std::move(hooks);
    // Reset before the hooks below run, so a close requested from one of them is kept for the next
    // advanceFullScreen().
    m_closeRequested = false;
    engine().setAppInBackground(true);
    // Copies: a hook may close the ad and so replace the stored hooks.
    FullScreenHooks shown = m_fullScreenHooks;
    if (shown.opened) shown.opened();
    if (shown.impression) shown.impression();
    if (shown.paid) shown.paid(m_options.paidValue);
}

void AdsSdk::advanceFullScreen(double realStep) {
    if (!m_fullScreen) return;
    FullScreenAdState& ad = *m_fullScreen;
    ad.elapsedSeconds += realStep;
    // The slack absorbs rounding in the summed steps: ten steps of 0.1 give 0.9999999999999999,
    // which still counts as 1 second.
    const bool due = ad.elapsedSeconds + kDueSlack >= ad.lengthSeconds;
    switch (ad.format) {
        case FullScreenFormat::Rewarded:
            // The flag grants the reward once, although the time stays due on each later frame. A
            // video never closes by itself; its end only brings up the close button.
            if (!ad.rewardEarned && due) {
                ad.rewardEarned = true;
                ad.closeButtonVisible = true;
                if (m_fullScreenHooks.rewardEarned) m_fullScreenHooks.rewardEarned(Reward{"Reward", 1});
            }
            break;
        case FullScreenFormat::Interstitial:
            if (ad.elapsedSeconds + kDueSlack >= m_options.interstitialCloseButtonSeconds)
                ad.closeButtonVisible = true;
            // A length of 0 would be due at once, so it is excluded here and means waiting for the
            // player.
            if (ad.lengthSeconds > 0 && due) m_closeRequested = true;
            break;
        case FullScreenFormat::AppOpen:
            if (ad.lengthSeconds > 0 && due) m_closeRequested = true;
            break;
    }
    // Checked after the format's own step, so a video that ends in the frame its close was
    // requested still earns its reward first.
    if (m_closeRequested) closeNow();
}

std::optional<double> AdsSdk::secondsSinceFullScreenAdClosed() const {
    if (!m_lastFullScreenClose) return std::nullopt;
    return now() - *m_lastFullScreenClose;
}

void AdsSdk::closeNow() {
    if (m_fullScreen && m_fullScreen->format != FullScreenFormat::AppOpen) m_lastFullScreenClose = now();
    // The hooks are moved out and the state is emptied before the closed hook runs, so that hook
    // already finds no ad on screen.
    FullScreenHooks hooks = std::move(m_fullScreenHooks);
    m_fullScreenHooks = {};
    m_fullScreen.reset();
    m_closeRequested = false;
    if (hooks.closed) hooks.closed();
    engine().setAppInBackground(false);
}

}  // namespace br
