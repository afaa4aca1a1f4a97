/*
 * Wraps with floor instead of a single subtraction, so a dash that moves several periods in one
 * long frame still lands inside the range.
 */
#include "menus/RoadDashes.h"

#include <cmath>

#include "platform/core/SceneObject.h"

namespace br {

void RoadDashes::onFrame() {
    if (period <= 0) return;
    const float step = speed * time().deltaTime;
    for (size_t i = 0; i < object().childCount(); ++i) {
        Transform& dash = object().child(i)->transform();
        Vector3 at = dash.position();
        const float along = at.x - step - from;
        // With the defaults, x -75 and a step of 10 give along -5, floor -1, and x becomes -80 - 5
        // + 1440 = 1355.
        at.x = from + along - period * std::floor(along / period);
        dash.setPosition(at);
    }
}

}  // namespace br
