/*
 * Clears the shared driving flags together, back to their initial values.
 */
#include "driving/Constants.h"

namespace br {

void Constants::clearAll() {
    gameOver = LevelOver = collectAllCoins = CompleteBeforeTime = false;
    vehicleparked = starttime = tiltcontrol = steercontrol = false;
}

}  // namespace br
