#include "driving/MouseOrbitImproved.h"

#include "gameplay/LevelRules.h"
#include "gameplay/SavedKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VirtualAxes.h"

namespace br {

void MouseOrbitImproved::onFirstFrame() {
    instance = this;
    if (levelRules(engine().settings().getInt(SavedKeys::kLevelNo, kLevelNoDefaultForOthers)).orbitCameraLook)
        if (SceneObject* look = object().child(0)) look->setActive(true);
    Vector3 angles = transform().eulerAngles();
    x = angles.y;
    // Read pitch as -180..180 so a camera looking slightly up starts below the lower limit, not at 350.
    y = angles.x > 180 ? angles.x - 360 : angles.x;
    rigidbody = object().getComponent<Rigidbody>();
    if (rigidbody) rigidbody->setConstraints(RigidbodyConstraints::FreezeRotation);
}

void MouseOrbitImproved::onAfterFrame() {
    if (!target) return;
    float h = 0, v = 0;
    if (UiSystem* ui = UiSystem::of(engine())) {
        h = ui->axes().get(VirtualAxes::kHorizontal);
        v = ui->axes().get(VirtualAxes::kVertical);
    }
    // The factor is per frame, not per second: the axes already hold a frame's worth of drag.
    x += h * xSpeed * distance * 0.02f;
    y -= v * ySpeed * 0.02f;
    if (y < -360) y += 360;
    if (y > 360) y -= 360;
    y = Mathf::clamp(y, yMinLimit, yMaxLimit);

    Quaternion rotation = Quat::euler(y, x, 0);
    const Vector3 pivot = target->transform().position();
    Vector3 at = rotation * Vector3(0, 0, -distance) + pivot;
    if (avoidObstacles) at = pullIn.place(engine(), pivot, at, target.get(), time().deltaTime);
    transform().setPositionAndRotation(at, rotation);
}

}  // namespace br
