#pragma once

#include <string>

#include "ads/AdNetworkSource.h"
#include "ads/AdsTestWorld.h"
#include "ads/AdsWrapper.h"
#include "ads/AppOpenResume.h"
#include "ads/InitializePlaymakerAds.h"

namespace br::testing {

/// Runs the app-open resume rule on every background/foreground change, as the gameplay scene
/// and the main menu do.
struct ResumeRuleCaller : Component {
    void onAppBackground(bool background) override { showAppOpenAdOnResume(background); }
};

/// A world whose ad set-up object has woken: the wrapper is initializing with these units.
struct AdsGameWorld : AdsTestWorld {
    InitializePlaymakerAds* setup = nullptr;
    AdsWrapper* wrapper = nullptr;
    LogCapture log;

    explicit AdsGameWorld(FillSchedule schedule = FillSchedule::fill(0.1), AdSettings settings = {})
        : AdsTestWorld(schedule) {
        AdsWrapper::get(engine).settings = settings;
        SceneObject& object = engine.createObject("InitializePlaymakerAds");
        object.setActive(false);
        setup = &object.addComponent<InitializePlaymakerAds>();
        const char* formats[] = {"splash", "inter", "banner", "reward"};
        std::string* fields[4][3] = {
            {&setup->splashInterHighZum, &setup->splashInterMedZum, &setup->splashInterLowZum},
            {&setup->interstitialIdHighZum, &setup->interstitialIdMedZum, &setup->interstitialIdLowZum},
            {&setup->bannerIdHighZum, &setup->bannerIdMedZum, &setup->bannerIdLowZum},
            {&setup->rewardedVideoIdHighZum, &setup->rewardedVideoIdMedZum, &setup->rewardedVideoIdLowZum}};
        const char* tiers[] = {"-high", "-med", "-low"};
        for (int f = 0; f < 4; ++f)
            for (int t = 0; t < 3; ++t)
                *fields[f][t] = std::string(formats[f]) + tiers[t];
        object.setActive(true);  // wakes: copies the units and initializes the wrapper
        wrapper = &AdsWrapper::get(engine);
        engine.frame(0.02);
    }

    AdNetworkSource& source() const { return wrapper->source(); }
    /// Sends the app to the background and brings it back (a window losing and regaining focus).
    void awayAndBack() {
        engine.setAppInBackground(true);
        engine.setAppInBackground(false);
    }
    std::string onScreen() const { return sdk->fullScreenAd() ? sdk->fullScreenAd()->adUnitId : ""; }
};

}  // namespace br::testing
