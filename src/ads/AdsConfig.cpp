/*
 * Hands the configured ad units to the components that load them, with one overload for each
 * receiver.
 */
#include "ads/AdsConfig.h"

#include "ads/AppOpenAds.h"
#include "ads/InitializePlaymakerAds.h"
#include "ads/SideBannerAds.h"

namespace br {

void AdsConfig::applyTo(InitializePlaymakerAds& setup) const {
    setup.splashInterLowZum = splashInterstitial.low;
    setup.splashInterMedZum = splashInterstitial.medium;
    setup.splashInterHighZum = splashInterstitial.high;
    setup.interstitialIdLowZum = interstitial.low;
    setup.interstitialIdMedZum = interstitial.medium;
    setup.interstitialIdHighZum = interstitial.high;
    setup.bannerIdHighZum = topBanner.high;
    setup.bannerIdMedZum = topBanner.medium;
    setup.bannerIdLowZum = topBanner.low;
    setup.rewardedVideoIdHighZum = rewardedVideo.high;
    setup.rewardedVideoIdMedZum = rewardedVideo.medium;
    setup.rewardedVideoIdLowZum = rewardedVideo.low;
}

void AdsConfig::applyTo(SideBannerAds& banner) const {
    banner.bannerIdHighZum = rectangleBanner.high;
    banner.bannerIdMediumZum = rectangleBanner.medium;
    // This receiver names its fields differently: the low unit goes into the one called All.
    banner.bannerIdAllZum = rectangleBanner.low;
}

// Call this before the component's first frame: there `isTest` decides whether the high unit is
// swapped for the test unit, and a later call would overwrite that swap with the configured unit.
void AdsConfig::applyTo(AppOpenAds& ads) const {
    ads.isTest = appOpenIsTest;
    ads.Orientation = appOpenOrientation;
    ads.admobOpenAppAdsId = appOpen.high;
    ads.admobOpenAppAdsIdMed = appOpen.medium;
    ads.admobOpenAppAdsIdLow = appOpen.low;
}

}  // namespace br
