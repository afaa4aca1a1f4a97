#include "platform/physics/ClearLine.h"

#include <algorithm>
#include <array>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace br {

namespace {

// How many ignored colliders one ray may pass through before it gives up and counts as blocked.
constexpr int kMaxPassThrough = 6;
// Step taken beyond an ignored collider's surface before casting again, metres.
constexpr float kNudge = 0.02f;

bool below(const SceneObject* object, const SceneObject* root) {
    for (const SceneObject* o = object; o; o = o->parent())
        if (o == root) return true;
    return false;
}

bool ignored(const RaycastHit& hit, const SceneObject* ignore) {
    if (!ignore || !hit.collider) return false;
    if (below(&hit.collider->object(), ignore)) return true;
    return hit.rigidbody && below(&hit.rigidbody->object(), ignore);
}

// Metres along one ray before a collider that is not ignored, or `length` when none.
float freeRun(PhysicsWorld& world, Vector3 origin, const Vector3& dir, float length,
              const SceneObject* ignore) {
    float travelled = 0;
    for (int pass = 0; pass <= kMaxPassThrough; ++pass) {
        RaycastHit hit;
        if (!world.raycast(origin, dir, length - travelled, hit)) return length;
        if (!ignored(hit, ignore)) return travelled + hit.distance;
        const float step = hit.distance + kNudge;
        travelled += step;
        origin += dir * step;
        if (travelled >= length) return length;
    }
    return travelled;
}

}  // namespace

float ClearLine::distance(PhysicsWorld& world, const Vector3& from, const Vector3& to, float radius,
                          const SceneObject* ignore) {
    const Vector3 line = to - from;
    const float length = glm::length(line);
    if (length < 1e-4f) return 0;
    const Vector3 dir = line / length;
    // Two directions across the line; world up unless the line is nearly vertical.
    const Vector3 up = std::abs(dir.y) > 0.95f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    const Vector3 side = glm::normalize(glm::cross(up, dir));
    const Vector3 lift = glm::cross(dir, side);
    const std::array<Vector3, 5> offsets{Vector3{0, 0, 0}, side * radius, -side * radius, lift * radius,
                                         -lift * radius};
    // The camera's own radius is kept from whatever the rays meet.
    float clear = length + radius;
    for (const Vector3& o : offsets)
        clear = std::min(clear, freeRun(world, from + o, dir, length + radius, ignore));
    return std::clamp(clear - radius, 0.0f, length);
}

}  // namespace br
