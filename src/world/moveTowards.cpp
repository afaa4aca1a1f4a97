/*
 * Steps the object by at most speed times frame time: 1 over 0.02 s gives 0.02 units.
 */
#include "world/moveTowards.h"

#include "platform/core/Math.h"

namespace br {

void moveTowards::onFrame() {
    if (!target) return;
    Transform& self = transform();
    self.setPosition(Vec3::moveTowards(self.position(), target->transform().position(),
                                       time * Component::time().deltaTime));
}

}  // namespace br
