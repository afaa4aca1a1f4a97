#include "platform/render/CinematicCamera.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace br {

Camera* CinematicCamera::camera() const {
    return object().getComponent<Camera>();
}

}  // namespace br
