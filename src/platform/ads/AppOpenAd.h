#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdRequest.h"
#include "platform/ads/AdTypes.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace br {

class AdsSdk;

/// A loaded app-open ad. It is made by load() and shows once; a show that fails to present
/// leaves it showable again.
class AppOpenAd : public std::enable_shared_from_this<AppOpenAd> {
  public:
    /// Receives the loaded ad, or nullptr and the load error.
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, const std::optional<AdError>&)>;

    /// Loads an app-open ad for the unit and orientation; `done` runs on the main loop.
    static void load(AdsSdk& sdk, const std::string& adUnitId, ScreenOrientation orientation,
                     const AdRequest& request, LoadCallback done);

    /// Shows the ad full screen; an ad already shown fails to present.
    void show();
    const std::string& adUnitId() const { return m_adUnitId; }

    /// The player closed the ad.
    Event<> dismissed;
    Event<const AdError&> failedToPresent;
    /// The ad is on screen.
    Event<> presented;
    Event<> impressionRecorded;
    Event<const AdValue&> paid;

    AppOpenAd(AdsSdk& sdk, std::string adUnitId);

  private:
    Ref<AdsSdk> m_sdk;
    std::string m_adUnitId;
    bool m_shown = false;
};

}  // namespace br
