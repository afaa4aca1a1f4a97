/*
 * Ties a cut-scene rig to the render settings: switching on lists it, switching off removes it,
 * and the camera is looked up afresh on each call.
 */
#include "platform/render/CinematicCamera.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

namespace br {

Camera* CinematicCamera::camera() const {
    return object().getComponent<Camera>();
}

void CinematicCamera::onSwitchOn() {
    if (RenderSettings* settings = RenderSettings::of(engine())) settings->enlist(*this);
}

void CinematicCamera::onSwitchOff() {
    if (RenderSettings* settings = RenderSettings::of(engine())) settings->delist(*this);
}

}  // namespace br
