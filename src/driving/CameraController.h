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

    /// Chase view: metres behind and above the follow anchor of the usual 12 m bus (a vehicle's
    /// ChaseFraming adds what its size calls for); the player's camera distance scales both.
    static constexpr float kFollowDistance = 24.0f;
    static constexpr float kFollowHeight = 7.5f;
    /// Showcase orbit: metres behind and above the showcase anchor.
    static constexpr float kShowcaseDistance = 11.0f;
    static constexpr float kShowcaseHeight = 3.34f;
    /// Door view.
    static constexpr float kDoorDistance = 0.5f;
    static constexpr float kDoorHeight = 0.1f;
    /// Showcase orbit speed, degrees per second of game time.
    static constexpr float kOrbitSpeed = 35.0f;

    void onWake() override { instance = this; }
    void onFirstFrame() override { applySettings(); }
    /// The orbit's routine ends with the object; let a later RotateCam start it again.
    void onSwitchOff() override { m_orbiting = false; }

    /// Rereads the player's camera distance ("CameraDistance", percent) and applies it to the
    /// chase views at once: the bus's follow camera and the truck's.
    void applySettings();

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
    /// Trails `target` at this lens; `chase` views take the player's camera distance.
    void follow(SceneObject* target, float distance, float height, bool chase);
    void setFollowCameraOn(bool on);
    void setInsideCameraOn(bool on);
    Routine orbit();

    bool m_orbiting = false;
    // Whether the follow camera shows the chase view (not the door view or the showcase).
    bool m_chasing = false;
    // The player's camera distance as a factor, 0.8 to 1.3.
    float m_distanceScale = 1;
    RoutineId m_orbit = 0;
};

}  // namespace br
