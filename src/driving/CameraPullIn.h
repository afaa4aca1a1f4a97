#pragma once

#include "platform/core/Math.h"

namespace br {

class Engine;
class SceneObject;

/// Keeps a camera out of whatever stands between it and what it looks at: each frame it takes
/// where the camera wants to be and the point it looks at, comes in along that line at once when
/// something solid is in the way (a gate, a building, a tree, the bus beside the driver), and eases
/// back out once the way is clear. The body the target belongs to (the bus it trails, the
/// character it orbits) is looked through, but the camera never stops inside it: when what stands
/// in the way would bring it in through that body, it rises over it instead, and comes back down
/// gently once the lower line is clear again. With a ground clearance it also keeps that far above
/// whatever lies under it (the ground, a dune).
class CameraPullIn {
  public:
    /// Camera's clearance from solid colliders, metres.
    float radius = 0.35f;
    /// How fast the camera goes back out once clear, metres per second; it comes back down from
    /// over its own body at the same rate.
    float easeOutSpeed = 5;
    /// Closest the camera comes to its pivot, metres.
    float minimumReach = 0.4f;
    /// Metres kept between the camera and the surface below it (0: not kept).
    float groundClearance = 0;

    /// Where the camera goes this frame: `wanted`, or nearer `pivot` on the same line, or above
    /// that line when the nearer point would be inside the target's own body. `target` is the
    /// followed object; `dt` the frame's seconds. Without a physics world it is `wanted`.
    Vector3 place(Engine& engine, const Vector3& pivot, const Vector3& wanted, const SceneObject* target,
                  float dt);
    /// Whether the last place() pulled the camera in (or lifted it).
    bool pulledIn() const { return m_pulled; }
    /// Metres the last place() lifted the line over the target's own body.
    float lift() const { return m_lift; }
    /// Forgets the easing (a cut to another view).
    void reset() {
        m_reach = -1;
        m_lift = 0;
    }

  private:
    float m_reach = -1;
    float m_lift = 0;
    bool m_pulled = false;
};

}  // namespace br
