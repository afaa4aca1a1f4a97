#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

/// Every interstitial the game asks for goes through here: the cover panel goes up, and
/// kCoverSeconds of real time later the interstitial is requested (with the rectangle banner when
/// asked), so the request happens even when the caller has just frozen the game.
class AdShowInterstitial : public Component {
  public:
    /// Real seconds the cover panel is up before the interstitial is requested.
    static constexpr double kCoverSeconds = 0.8;

    /// The shared instance: the first `AdShowInterstitial` to start; later copies remove themselves.
    static inline Ref<AdShowInterstitial> instance;
    /// The full-screen cover panel switched on while an interstitial is about to appear.
    Ref<SceneObject> adShowPanel;

    /// Shows an interstitial if one is ready (behind the cover panel), with the rectangle banner
    /// when `mrec` is true; with none ready, shows only the rectangle banner when `mrec` is true.
    void Show_Interstitial(bool mrec);

    void onFirstFrame() override;

  private:
    Routine AdShowing(bool mrec);
};

}  // namespace br
