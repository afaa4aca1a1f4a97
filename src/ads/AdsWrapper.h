#pragma once

#include "ads/AdCallbacks.h"
#include "ads/AdSettings.h"
#include "ads/BannerTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace br {

class AdNetworkSource;

/// The ads wrapper: the operations the game flow calls for interstitials, reward videos and the
/// top-right banner. It serves them from its one ad network source and marks every full-screen
/// request with `LoadingSecne::adclick`, so coming back from that ad shows no app-open ad.
/// One shared object, created on first use and kept alive for the whole run.
class AdsWrapper : public Component {
  public:
    /// Game seconds `adclick` stays up after an interstitial / reward-video request.
    static constexpr double kInterstitialAdclickSeconds = 10;
    static constexpr double kRewardVideoAdclickSeconds = 30;

    /// The shared instance.
    static inline Ref<AdsWrapper> instance;
    /// Consent, audience and diagnostics; set before initialize().
    AdSettings settings;

    /// The engine's wrapper, creating it (with its source) on a kept-alive object when there is none.
    static AdsWrapper& get(Engine& engine);

    /// Prepares the source, which then starts loading ads. Once per run.
    void initialize();
    /// True when an interstitial is ready.
    bool isInterstitialAvailable() const;
    /// Raises `adclick`, shows the first suitable interstitial, and lowers `adclick` again
    /// kInterstitialAdclickSeconds of game time later.
    void showInterstitial();
    /// True when a reward video is ready.
    bool isRewardVideoAvailable() const;
    /// Raises `adclick`, plays the first suitable reward video, and lowers `adclick`
    /// kRewardVideoAdclickSeconds of game time later. `onClosed` runs once, on the main loop,
    /// one frame after the app regains focus.
    void showRewardVideo(RewardVideoCallback onClosed);
    /// Shows the wrapper's banner at that place. Fire and forget.
    void showBanner(BannerPosition position, BannerType type);

    /// Lowers `adclick`; scheduled by name after each full-screen request.
    void Appopentrue();

    AdNetworkSource& source() const;

    BR_METHODS(AdsWrapper, Appopentrue)

    void onWake() override;

  private:
    AdNetworkSource* m_source = nullptr;
};

}  // namespace br
