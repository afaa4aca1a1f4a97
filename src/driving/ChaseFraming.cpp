#include "driving/ChaseFraming.h"

namespace br {

namespace {
constexpr float kUsualLength = 12.0f, kUsualHeight = 3.1f;
}  // namespace

void ChaseFraming::fitBus(float lengthM, float heightM) {
    // The camera keeps the same gap behind the rear bumper, and rises more than the roof does so
    // the line of sight over the roof still meets the road ahead.
    extraDistance = (lengthM - kUsualLength) * 0.5f;
    extraHeight = (heightM - kUsualHeight) * 1.5f + (lengthM - kUsualLength) * 0.1f;
}

}  // namespace br
