#pragma once

namespace br {

class BoxCollider;
class SceneObject;

/// Whether a vehicle stands wholly inside a parking zone: every corner of the ground footprint of
/// the vehicle's hull box lies within the footprint of the zone's trigger box (its marking), both
/// seen from above. Heights are not compared. `slack` (metres) lets a corner lie that far outside.
bool standsInside(const BoxCollider& hull, const BoxCollider& zone, float slack = 0);

/// The hull box of a vehicle: its first box collider that is not a trigger, or nullptr.
const BoxCollider* hullOf(const SceneObject& vehicle);

}  // namespace br
