/*
 * Runs the loading screen as one timed routine: the interstitial request comes 2 seconds after the
 * first frame, the load 1.2 seconds later, and then the load is polled each frame until it is
 * done. TabToContinue shares asyncOperation with the routine and releases the scene held there.
 */
#include "menus/SceneLoader.h"

#include "ads/AdShowInterstitial.h"
#include "ads/SideBannerAds.h"
#include "menus/LoadingSecne.h"
#include "menus/MenuScenes.h"
#include "platform/ads/BannerView.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace br {
namespace {

void setActive(const Ref<SceneObject>& object, bool on) {
    if (object) object->setActive(on);
}

}  // namespace

void SceneLoader::onSwitchOn() {
    if (SideBannerAds* banner = SideBannerAds::Instance.get()) banner->ShowBannerMRECT();
}

void SceneLoader::onFirstFrame() {
    startRoutine(LoadSceneCoroutine());
}

Routine SceneLoader::LoadSceneCoroutine() {
    co_await WaitSeconds{kInterstitialAfterSeconds};
    if (AdShowInterstitial* ads = AdShowInterstitial::instance.get()) ads->Show_Interstitial(false);
    co_await WaitSeconds{kLoadAfterSeconds};
    asyncOperation = engine().loadSceneAsync(MenuScenes::kGamePlay);
    if (!asyncOperation) co_return;  // no gameplay scene in the build; the engine logged it
    // Held back before the first poll, so a load that finishes early still waits for the tap.
    asyncOperation->allowSceneActivation = false;
    for (;;) {
        if (asyncOperation->isDone()) co_return;
        if (asyncOperation->progress() >= LoadingSecne::kReadyProgress) {
            setActive(tapToContinueBtn, true);
            setActive(loadingText, false);
            setActive(bar, false);
        }
        co_await NextFrame{};
    }
}

void SceneLoader::TabToContinue() {
    // A tap before the load has started finds no operation and only hides the banner.
    if (asyncOperation) asyncOperation->allowSceneActivation = true;
    SideBannerAds* banner = SideBannerAds::Instance.get();
    if (banner && banner->bannerAdView) banner->bannerAdView->hide();
}

}  // namespace br
