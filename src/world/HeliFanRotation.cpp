/*
 * Adds Speed times the frame time to a running angle and writes it as the object's whole local
 * rotation, so the other two axes are held at zero.
 */
#include "world/HeliFanRotation.h"

namespace br {

void HeliFanRotation::onFirstFrame() {
    Body = &object();
}

void HeliFanRotation::onFrame() {
    rot += Speed * time().deltaTime;
    SceneObject* body = Body.get();
    if (!body) return;
    switch (HeliAxisToRotate) {
        case Axis::X:
            body->transform().setLocalEulerAngles({rot, 0, 0});
            break;
        case Axis::Y:
            body->transform().setLocalEulerAngles({0, rot, 0});
            break;
        case Axis::Z:
            body->transform().setLocalEulerAngles({0, 0, rot});
            break;
    }
}

}  // namespace br
