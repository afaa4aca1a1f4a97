#pragma once

#include <vector>

#include "ads/InitializePlaymakerAds.h"
#include "menus/LoadingSecne.h"
#include "platform/ads/AdsSdk.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace br::testing {

/// Records every background/foreground call it hears.
struct FocusProbe : Component {
    std::vector<bool> calls;
    void onAppBackground(bool background) override { calls.push_back(background); }
};

/// An engine with a seeded simulated ads SDK on a kept-alive object, and the run-wide ad flags
/// reset as at app start.
struct AdsTestWorld {
    Engine engine;
    AdsSdk* sdk = nullptr;
    FocusProbe* focus = nullptr;

    explicit AdsTestWorld(FillSchedule schedule = FillSchedule::fill(0.1)) {
        Log::setEcho(false);
        resetStatics();
        SceneObject& object = engine.createObject("AdsSdk");
        engine.keepAlive(object);
        sdk = &object.addComponent<AdsSdk>(AdsSdkOptions{}, 7);
        sdk->setDefaultSchedule(schedule);
        focus = &engine.createObject("focus").addComponent<FocusProbe>();
        engine.frame(0.02);
    }
    ~AdsTestWorld() { resetStatics(); }

    static void resetStatics() {
        LoadingSecne::adclick = false;
        InitializePlaymakerAds::splashInterAD = true;
        InitializePlaymakerAds::shared = {};
    }

    /// Number of load requests made so far for `unit`.
    int loads(const std::string& unit) const { return sdk->loadCount(unit); }
};

}  // namespace br::testing
