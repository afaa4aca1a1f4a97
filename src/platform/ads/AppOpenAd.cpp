/*
 * Turns a filled app-open load into a shared ad object and forwards the callbacks of its
 * full-screen showing to the ad's events. load() builds the ad only after a fill, so the object
 * its caller receives is ready to show. show() needs the ad to be owned by a shared_ptr, since it
 * takes weak and shared pointers to itself.
 */
#include "platform/ads/AppOpenAd.h"

#include "platform/ads/AdsSdk.h"

namespace br {

AppOpenAd::AppOpenAd(AdsSdk& sdk, std::string adUnitId) : m_sdk(&sdk), m_adUnitId(std::move(adUnitId)) {}

void AppOpenAd::load(AdsSdk& sdk, const std::string& adUnitId, ScreenOrientation orientation,
                     const AdRequest& request, LoadCallback done) {
    LoadRecord record{AdFormat::AppOpen, adUnitId, request};
    record.orientation = orientation;
    Ref<AdsSdk> sdkRef(&sdk);
    sdk.requestLoad(std::move(record), [sdkRef, adUnitId, done](const std::optional<AdError>& error) {
        if (!done) return;
        // Resolved when the answer arrives, not when the load began: an SDK gone by then turns
        // even a fill into an error, as an ad can't be built without one.
        AdsSdk* live = sdkRef.get();
        if (error || !live) {
            done(nullptr, error ? error : AdError{"The ads SDK is gone.", ""});
            return;
        }
        done(std::make_shared<AppOpenAd>(*live, adUnitId), std::nullopt);
    });
}

void AppOpenAd::show() {
    AdsSdk* sdk = m_sdk.get();
    if (!sdk) return;
    std::weak_ptr<AppOpenAd> weak = weak_from_this();
    if (m_shown) {
        // Posted rather than raised here, so failure handlers don't run inside the caller's
        // show(); an ad released before the post runs reports nothing.
        sdk->post(0, [weak] {
            if (auto self = weak.lock())
                self->failedToPresent.raise(
                    AdError{"The ad has already been shown.", "ad unit: " + self->m_adUnitId});
        });
        return;
    }
    // The SDK holds the shown ad until it closes, so its events reach the handlers even when
    // the game has already let go of it.
    auto self = shared_from_this();
    FullScreenHooks hooks;
    hooks.opened = [self] {
        {
            // Set on opening rather than in show(), so a showing that fails before it opens leaves
            // the ad showable.
            self->m_shown = true;
            self->presented.raise();
        }
    };
    hooks.impression = [self] { self->impressionRecorded.raise(); };
    hooks.paid = [self](const AdValue& value) { self->paid.raise(value); };
    hooks.closed = [self] { self->dismissed.raise(); };
    hooks.failedToShow = [self](const AdError& error) { self->failedToPresent.raise(error); };
    sdk->showFullScreen(FullScreenFormat::AppOpen, m_adUnitId, std::move(hooks));
}

}  // namespace br
