#include "ads/InitializePlaymakerAds.h"

#include "ads/AdsWrapper.h"
#include "platform/core/ProcessStatics.h"

namespace br {

// A run starts with the splash units first and no units shared yet.
BR_RESETS_STATICS(InitializePlaymakerAds, [] {
    InitializePlaymakerAds::splashInterAD = true;
    InitializePlaymakerAds::shared = {};
});

void InitializePlaymakerAds::onWake() {
    shared = {splashInterLowZum,    splashInterMedZum,      splashInterHighZum,    interstitialIdLowZum,
              interstitialIdMedZum, interstitialIdHighZum,  bannerIdHighZum,       bannerIdMedZum,
              bannerIdLowZum,       rewardedVideoIdHighZum, rewardedVideoIdMedZum, rewardedVideoIdLowZum};
    AdsWrapper::get(engine()).initialize();
}

}  // namespace br
