#pragma once

#include "platform/core/Math.h"

namespace br {

class PhysicsWorld;
class SceneObject;

/// How far along a line a camera can go before something solid stands in its way: a bundle of
/// rays (the centre line and four beside it at `radius`) from `from` towards `to`, so a camera
/// that keeps this distance stays clear of every solid collider by about `radius`. Colliders of
/// `ignore` and of the objects below it (the followed bus, the walking character) are looked
/// through; triggers are never hit.
class ClearLine {
  public:
    /// Metres from `from` towards `to` that are clear, at most the line's length and never
    /// below zero.
    static float distance(PhysicsWorld& world, const Vector3& from, const Vector3& to, float radius,
                          const SceneObject* ignore);
};

}  // namespace br
