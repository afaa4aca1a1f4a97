#include "driving/ChaseFraming.h"

namespace br {

namespace {
constexpr float kUsualLength = 12.0f;
// The follow view's own figures: 9.2 m behind an anchor 1.2 m up, 2.36 m above it, so the camera
// stands 3.56 m above a 12 m bus's origin and 3.2 m behind its rear bumper.
constexpr float kUsualCameraHeight = 3.56f, kUsualGap = 3.2f;
// The gap kept behind every vehicle's rear bumper: far enough back that its rear, lights and all,
// is in the picture under a camera high enough to see over the roof.
constexpr float kGap = 5.0f;
}  // namespace

void ChaseFraming::fitVehicle(float lengthM, float roofM) {
    // The camera keeps the same gap behind the rear bumper, and stands so high that the line over
    // the front of the roof meets the road `kRoadShownFrom` ahead: whatever the vehicle, the road
    // it is about to take shows past its roof.
    extraDistance = (lengthM - kUsualLength) * 0.5f + (kGap - kUsualGap);
    const float height = roofM * (lengthM + kGap + kRoadShownFrom) / kRoadShownFrom;
    extraHeight = height - kUsualCameraHeight;
}

}  // namespace br
