#include "driving/CameraController.h"

#include <algorithm>

#include "driving/SmoothFollow1.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelRules.h"
#include "gameplay/SavedKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/render/Camera.h"

namespace br {

SceneObject* CameraController::anchor(size_t index) const {
    SceneObject* set = campositions.get();
    SceneObject* a = set ? set->child(index) : nullptr;
    if (!a)
        Log::warning("CAMERA: the bus has no camera anchor " + std::to_string(index) + " under \"campos\"");
    return a;
}

namespace {
// The slider's range, percent of the usual chase distance.
constexpr int32_t kMinCameraDistance = 80, kMaxCameraDistance = 130;
}  // namespace

void CameraController::applySettings() {
    const int32_t percent = engine().settings().getInt(SavedKeys::kCameraDistance, kCameraDistanceDefault);
    // A value from outside the slider's range (an old or edited file) takes the nearest end.
    m_distanceScale =
        static_cast<float>(std::clamp(percent, kMinCameraDistance, kMaxCameraDistance)) / 100.0f;
    if (smooth) smooth->distanceScale = m_chasing ? m_distanceScale : 1.0f;
    // The truck's chase camera is its own; it only ever shows the chase view.
    if (const GameManager* gm = GameManager::instance.get(); gm && gm->vehicleCamObj)
        if (auto* truck = gm->vehicleCamObj->object().getComponent<SmoothFollow1>();
            truck && truck != smooth.get())
            truck->distanceScale = m_distanceScale;
}

void CameraController::follow(SceneObject* target, float distance, float height, bool chase) {
    const bool fromAnotherView = chase && !m_chasing;
    m_chasing = chase;
    if (chase) applySettings();
    if (!smooth) return;
    // Back from the door view or the inside view the chase view cuts in behind the bus.
    if (fromAnotherView) smooth->cut();
    // A missing anchor keeps the old target but still takes the new lens values.
    if (target) smooth->target = target;
    smooth->distance = distance;
    smooth->height = height;
    smooth->distanceScale = chase ? m_distanceScale : 1.0f;
}

void CameraController::setFollowCameraOn(bool on) {
    if (smooth) smooth->object().setActive(on);
}

void CameraController::setInsideCameraOn(bool on) {
    if (SceneObject* inside = anchor(1)) inside->setActive(on);
}

void CameraController::SetDefaultCam(SceneObject* obj) {
    m_orbiting = false;
    campositions = obj ? obj->findChild("campos") : nullptr;
    follow(anchor(0), kFollowDistance, kFollowHeight, true);
}

void CameraController::SetDoorCam() {
    m_orbiting = false;
    setFollowCameraOn(true);
    setInsideCameraOn(false);
    follow(anchor(5), kDoorDistance, kDoorHeight, false);
}

void CameraController::ResetCamPosition() {
    m_orbiting = false;
    if (camnum == 1) {
        m_chasing = false;
        setFollowCameraOn(false);
        setInsideCameraOn(true);
        return;
    }
    setFollowCameraOn(true);
    setInsideCameraOn(false);
    follow(anchor(static_cast<size_t>(camnum)), kFollowDistance, kFollowHeight, true);
}

void CameraController::CamBtnClick() {
    m_orbiting = false;
    camnum = camnum >= 1 ? 0 : camnum + 1;
    if (camnum == 1) {
        m_chasing = false;
        setFollowCameraOn(false);
        setInsideCameraOn(true);
        SettingsStore& store = engine().settings();
        if (levelRules(store.getInt(SavedKeys::kLevelNo, kLevelNoDefaultForOthers)).sandstorm) {
            int bus = store.getInt(SavedKeys::kSelectedBus, kSelectedBusDefault);
            // A bus index beyond the table has no sandstorm object: nothing to show.
            if (bus >= 0 && static_cast<size_t>(bus) < sandStorm.size() &&
                sandStorm[static_cast<size_t>(bus)])
                sandStorm[static_cast<size_t>(bus)]->setActive(true);
        }
        return;
    }
    setFollowCameraOn(true);
    setInsideCameraOn(false);
    follow(anchor(0), kFollowDistance, kFollowHeight, true);
}

void CameraController::cambtnpressed(SceneObject* obj) {
    if (obj) obj->transform().setLocalScale({0.8f, 0.8f, 0.8f});
}

void CameraController::cambtnUnpressed(SceneObject* obj) {
    if (obj) obj->transform().setLocalScale({1, 1, 1});
}

void CameraController::CamPosForPassengers(SceneObject* obj) {
    if (smooth && obj) smooth->target = obj;
}

void CameraController::RotateCam(SceneObject* obj) {
    setFollowCameraOn(true);
    if (campositions) setInsideCameraOn(false);
    campositions = obj ? obj->findChild("campos") : nullptr;
    follow(anchor(4), kShowcaseDistance, kShowcaseHeight, false);
    rotatecam = true;
    invoke("RotateCamAround", 0);
}

void CameraController::RotateCamAround() {
    if (m_orbiting) return;
    m_orbiting = true;
    m_orbit = startRoutine(orbit());
}

// The showcase anchor turns about the vertical axis through itself; the follow camera keeps
// behind its heading, so it circles the bus. Runs until another view is chosen.
Routine CameraController::orbit() {
    while (m_orbiting) {
        SceneObject* showcase = campositions ? campositions->child(4) : nullptr;
        if (!showcase) break;
        showcase->transform().rotateAround(showcase->transform().position(), Vec3::up,
                                           kOrbitSpeed * time().deltaTime);
        co_await NextFrame{};
    }
    m_orbiting = false;
}

}  // namespace br
