/*
 * Fires the cowboy's idle trigger once, from a delayed routine started on the first frame.
 */
#include "world/AnimalAndCowBoy.h"

#include "platform/animation/Animator.h"

namespace br {

void AnimalAndCowBoy::onFirstFrame() {
    startRoutine(IdleCowBoy());
}

Routine AnimalAndCowBoy::IdleCowBoy() {
    co_await WaitSeconds{kIdleDelay};
    if (Animator* a = cowBoyAnim.get()) a->setTrigger("idle");
}

}  // namespace br
