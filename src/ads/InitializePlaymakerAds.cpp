#include "ads/InitializePlaymakerAds.h"

#include "ads/AdsWrapper.h"

namespace br {

void InitializePlaymakerAds::onWake() {
    shared = {splashInterLowZum,    splashInterMedZum,      splashInterHighZum,    interstitialIdLowZum,
              interstitialIdMedZum, interstitialIdHighZum,  bannerIdHighZum,       bannerIdMedZum,
              bannerIdLowZum,       rewardedVideoIdHighZum, rewardedVideoIdMedZum, rewardedVideoIdLowZum};
    AdsWrapper::get(engine()).initialize();
}

}  // namespace br
