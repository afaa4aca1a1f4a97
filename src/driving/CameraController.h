#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace br {

class SmoothFollow1;

/// The gameplay views of the bus: the follow camera and the fixed inside camera, toggled by the
/// camera button, plus the door view at stops and a showcase orbit.
class CameraController : public Component {
  public:
    /// The follow camera; its object is switched on and off.
    Ref<SmoothFollow1> smooth;
    /// Current view: 0 follow, 1 inside.
    int camnum = 0;
    /// The active bus's "campos" camera position set.
    Ref<SceneObject> campositions;
    /// Set when the showcase orbit starts.
    bool rotatecam = false;
    /// Per-bus sandstorm effect for the inside view on level 6, by bus index.
    std::vector<Ref<SceneObject>> sandStorm;

    static inline Ref<CameraController> instance;

    /// Follow and showcase views.
    static constexpr float kFollowDistance = 9.2f;
    static constexpr float kFollowHeight = 2.36f;
    /// Door view.
    static constexpr float kDoorDistance = 0.5f;
    static constexpr float kDoorHeight = 0.1f;
    /// Showcase orbit speed, degrees per second of game time.
    static constexpr float kOrbitSpeed = 35.0f;

    void onWake() override { instance = this; }
    /// The orbit's routine ends with the object; let a later RotateCam start it again.
    void onSwitchOff() override { m_orbiting = false; }

    void SetDefaultCam(SceneObject* obj);
    void SetDoorCam();
    void ResetCamPosition();
    void CamBtnClick();
    void cambtnpressed(SceneObject* obj);
    void cambtnUnpressed(SceneObject* obj);
    void CamPosForPassengers(SceneObject* obj);
    void RotateCam(SceneObject* obj);
    /// Starts the showcase orbit (scheduled by RotateCam).
    void RotateCamAround();

    BR_METHODS(CameraController, RotateCamAround)

  private:
    /// Anchor `index` of the camera position set, or nullptr (logged) when the bus lacks it.
    SceneObject* anchor(size_t index) const;
    void follow(SceneObject* target, float distance, float height);
    void setFollowCameraOn(bool on);
    void setInsideCameraOn(bool on);
    Routine orbit();

    bool m_orbiting = false;
    RoutineId m_orbit = 0;
};

}  // namespace br
