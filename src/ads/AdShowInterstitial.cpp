/*
 * Hides the wait for an interstitial behind a cover panel. Availability is tested once, before the
 * routine starts; after the wait the ad is requested without a second test.
 */
#include "ads/AdShowInterstitial.h"

#include "ads/AdsWrapper.h"
#include "ads/SideBannerAds.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace br {
namespace {

void showRectangleBanner() {
    if (SideBannerAds* banner = SideBannerAds::Instance.get()) banner->ShowBannerMRECT();
}

}  // namespace

void AdShowInterstitial::onFirstFrame() {
    if (!instance) {
        instance = this;
        engine().keepAlive(object());
    } else if (instance.get() != this) {
        // The whole object goes, not just this component, so anything else attached to the copy
        // goes with it.
        engine().destroy(object());
    }
}

void AdShowInterstitial::Show_Interstitial(bool mrec) {
    if (AdsWrapper::get(engine()).isInterstitialAvailable()) {
        startRoutine(AdShowing(mrec));
        return;
    }
    if (mrec) showRectangleBanner();
}

Routine AdShowInterstitial::AdShowing(bool mrec) {
    if (SceneObject* panel = adShowPanel.get()) panel->setActive(true);
    co_await WaitRealSeconds{kCoverSeconds};
    if (mrec) showRectangleBanner();
    AdsWrapper::get(engine()).showInterstitial();
    // The panel reference is resolved again because the object may have been destroyed during the
    // wait.
    if (SceneObject* panel = adShowPanel.get()) panel->setActive(false);
}

}  // namespace br
