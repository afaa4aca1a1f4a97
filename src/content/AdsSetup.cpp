/*
 * Builds the tree of objects that carry the ads, fills its components from the config and has the
 * engine keep the tree alive across scenes. Each scene may call ensure(): the root's name in the
 * keep-alive scene marks the work as done.
 */
#include "content/AdsSetup.h"

#include "ads/AdShowInterstitial.h"
#include "ads/AdsConfig.h"
#include "ads/AdsWrapper.h"
#include "ads/AppOpenAds.h"
#include "ads/InitializePlaymakerAds.h"
#include "ads/SideBannerAds.h"
#include "content/SceneKit.h"
#include "content/UiFactory.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiText.h"

namespace br {

void AdsSetup::ensure(Scene& scene, const AdsConfig& config) {
    Engine& engine = scene.engine();
    // A later call returns here before touching anything, so a different config passed then has no
    // effect.
    if (engine.keepAliveScene().findRoot(kRootName)) return;
    AdsWrapper::get(engine).settings = config.settings;

    SceneObject& root = scene.createObject(kRootName);
    SceneObject& setupObject = scene.createObject("InitializePlaymakerAds", &root);
    config.applyTo(setupObject.addComponent<InitializePlaymakerAds>());
    config.applyTo(scene.createObject("SideBannerAds", &root).addComponent<SideBannerAds>());
    config.applyTo(scene.createObject("AppOpenAds", &root).addComponent<AppOpenAds>());

    // The cover shown for a moment before an interstitial, above everything else.
    UiFactory ui(scene, 100);
    SceneObject& cover = ui.panel(&root, "AdCover", {640, 360}, {1280, 720}, SceneKit::rgb(0, 0, 0, 200));
    ui.text(&cover, "Text", "Ad loading...", {640, 360}, {500, 60}, 32);
    cover.setActive(false);
    AdShowInterstitial& interstitial =
        scene.createObject("AdShowInterstitial", &root).addComponent<AdShowInterstitial>();
    // The component holds a plain pointer to the cover; both hang under the root, so keepAlive()
    // below covers them together.
    interstitial.adShowPanel = &cover;
    engine.keepAlive(root);
}

}  // namespace br
