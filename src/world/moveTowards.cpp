#include "world/moveTowards.h"

#include <glm/geometric.hpp>

namespace br {

Vector3 moveTowards::step(const Vector3& from, const Vector3& to, float maxStep) {
    const Vector3 delta = to - from;
    const float distance = glm::length(delta);
    if (distance <= maxStep || distance == 0) return to;
    return from + delta / distance * maxStep;
}

void moveTowards::onFrame() {
    SceneObject* goal = target.get();
    if (!goal) return;
    transform().setPosition(step(transform().position(), goal->transform().position(),
                                 this->time * Component::time().deltaTime));
}

}  // namespace br
