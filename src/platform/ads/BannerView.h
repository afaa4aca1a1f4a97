#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ads/AdRequest.h"
#include "platform/ads/AdTypes.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace br {

class AdsSdk;

/// A banner view of one ad unit, size and screen place. A view displays itself as soon as a
/// load fills, unless it was hidden after that load began; show() and hide() switch it on and off
/// and keep the loaded ad. Its events arrive on the main loop; a destroyed view raises none.
class BannerView : public std::enable_shared_from_this<BannerView> {
  public:
    /// Creates a view the SDK lists for the renderer.
    static std::shared_ptr<BannerView> create(AdsSdk& sdk, std::string adUnitId, AdSize size,
                                              AdPosition position);

    /// Loads an ad into the view; a later load supersedes an earlier one still in flight.
    void loadAd(const AdRequest& request);
    /// Displays the view (now when loaded, else once its load fills).
    void show();
    /// Takes the view off the screen; it keeps its ad.
    void hide();
    /// Removes the view for good; pending answers are dropped.
    void destroy();

    bool isLoaded() const { return m_loaded && !m_destroyed; }
    /// On screen: loaded, not hidden, not destroyed.
    bool isVisible() const { return isLoaded() && !m_hidden; }
    bool isDestroyed() const { return m_destroyed; }
    const std::string& adUnitId() const { return m_adUnitId; }
    AdSize size() const { return m_size; }
    AdPosition position() const { return m_position; }

    /// A load filled.
    Event<> loaded;
    /// A load failed; the view shows nothing.
    Event<const AdError&> failedToLoad;

    BannerView(AdsSdk& sdk, std::string adUnitId, AdSize size, AdPosition position);

  private:
    Ref<AdsSdk> m_sdk;
    std::string m_adUnitId;
    AdSize m_size;
    AdPosition m_position;
    uint64_t m_generation = 0;
    bool m_loaded = false;
    bool m_hidden = false;
    bool m_destroyed = false;
};

}  // namespace br
