#pragma once

#include "platform/core/Component.h"

namespace br {

/// Process-wide driving flags. The component exists in scenes only to clear them when it starts.
/// `tiltcontrol` and `steercontrol` tell the bus input which steering source to use.
class Constants : public Component {
  public:
    static inline bool gameOver = false;
    static inline bool LevelOver = false;
    static inline bool collectAllCoins = false;
    static inline bool CompleteBeforeTime = false;
    static inline bool vehicleparked = false;
    static inline bool starttime = false;
    static inline bool tiltcontrol = false;
    static inline bool steercontrol = false;

    /// Clears all eight flags.
    static void clearAll();
    void onFirstFrame() override { clearAll(); }
};

/// Marks on-screen control objects in a scene; no behaviour of its own.
class CommonOnScreenControl : public Component {};

}  // namespace br
