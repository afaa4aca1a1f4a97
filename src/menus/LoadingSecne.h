#pragma once

#include "platform/core/Component.h"

namespace br {

/// The start scene's controller. It also holds the run-wide flag that keeps app-open ads away
/// right after a full-screen ad was asked for.
class LoadingSecne : public Component {
  public:
    /// True while a full-screen ad was requested a short time ago; while it is set, coming back
    /// to the foreground shows no app-open ad. False when the app starts; raised and lowered by
    /// the ads wrapper around interstitial and reward-video requests.
    static inline bool adclick = false;
};

}  // namespace br
