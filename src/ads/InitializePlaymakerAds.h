#pragma once

#include <string>

#include "platform/core/Component.h"

namespace br {

/// The ad set-up object: supplies the twelve ad units of interstitials, the top-right banner and
/// reward videos, holds the start-up phase flag, and starts the ads wrapper when it wakes.
class InitializePlaymakerAds : public Component {
  public:
    /// Run-wide copies of the twelve units, read by the ad network source.
    struct SharedUnits {
        std::string splashInterLowZum, splashInterMedZum, splashInterHighZum;
        std::string interstitialIdLowZum, interstitialIdMedZum, interstitialIdHighZum;
        std::string bannerIdHighZum, bannerIdMedZum, bannerIdLowZum;
        std::string rewardedVideoIdHighZum, rewardedVideoIdMedZum, rewardedVideoIdLowZum;
    };

    /// Interstitial units used during the start-up phase (low, medium, high).
    std::string splashInterLowZum;
    std::string splashInterMedZum;
    std::string splashInterHighZum;
    /// Regular interstitial units.
    std::string interstitialIdLowZum;
    std::string interstitialIdMedZum;
    std::string interstitialIdHighZum;
    /// Units of the ads wrapper's top-right banner.
    std::string bannerIdHighZum;
    std::string bannerIdMedZum;
    std::string bannerIdLowZum;
    /// Reward-video units.
    std::string rewardedVideoIdHighZum;
    std::string rewardedVideoIdMedZum;
    std::string rewardedVideoIdLowZum;

    /// The shared copies of the twelve units; empty until a set-up object wakes.
    static inline SharedUnits shared;
    /// The start-up phase: while true, interstitial loads use the start-up units. Cleared by the
    /// main menu shortly after it opens.
    static inline bool splashInterAD = true;

    /// Copies the units into `shared`, then asks the ads wrapper to initialize.
    void onWake() override;
};

}  // namespace br
