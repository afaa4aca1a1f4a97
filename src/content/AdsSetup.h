#pragma once

namespace br {

class Scene;
struct AdsConfig;

/// Creates the ad controllers that live for the whole run (the ad set-up object, the interstitial
/// cover, the rectangle banner, app-open ads) with the configured units, once: later calls find
/// them alive and do nothing. Every scene a run can start in calls it.
class AdsSetup {
  public:
    static void ensure(Scene& scene, const AdsConfig& config);
    /// Name of the kept-alive object holding the ad controllers.
    static constexpr const char* kRootName = "Ads";
};

}  // namespace br
