/*
 * Tests whether a hull box lies within a zone box on the ground by carrying its corners through
 * world space into the zone's local space, so both may be turned.
 */
#include "gameplay/ZoneFootprint.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"

namespace br {

bool standsInside(const BoxCollider& hull, const BoxCollider& zone, float slack) {
    const Transform& from = hull.object().transform();
    const Transform& to = zone.object().transform();
    const Vector3 half = hull.size() * 0.5f;
    const Vector3 limit = zone.size() * 0.5f;
    // Four corners are enough: both footprints are convex, so nothing between the corners can
    // stick out.
    for (float x : {-half.x, half.x})
        for (float z : {-half.z, half.z}) {
            const Vector3 corner = from.transformPoint(hull.center() + Vector3{x, 0, z});
            const Vector3 local = to.inverseTransformPoint(corner) - zone.center();
            // With a zone 12 long, a corner at local x 6.2 fails at slack 0 and passes at 0.5.
            if (std::fabs(local.x) > limit.x + slack || std::fabs(local.z) > limit.z + slack) return false;
        }
    return true;
}

const BoxCollider* hullOf(const SceneObject& vehicle) {
    for (const BoxCollider* box : vehicle.getComponents<BoxCollider>())
        if (!box->isTrigger()) return box;
    return nullptr;
}

}  // namespace br
