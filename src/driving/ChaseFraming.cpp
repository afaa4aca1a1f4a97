#include "driving/ChaseFraming.h"

#include "driving/CameraController.h"

namespace br {

void ChaseFraming::fitVehicle(float lengthM, float roofM) {
    // The camera keeps the same gap behind the rear bumper, and stands so high that the line over
    // the front of the roof meets the road `kRoadShownFrom` ahead of the front: whatever the
    // vehicle, the road it is about to take shows past its roof. The chase view's own distance
    // and height are this rule for the usual bus, so for that bus these come out near zero.
    extraDistance = lengthM * 0.5f + kGap - CameraController::kFollowDistance;
    const float height = roofM * (lengthM + kGap + kRoadShownFrom) / kRoadShownFrom;
    extraHeight = height - kAnchorHeight - CameraController::kFollowHeight;
}

}  // namespace br
