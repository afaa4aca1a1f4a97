#include "content/CockpitBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/BusFleet.h"
#include "content/SceneKit.h"
#include "driving/CockpitView.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"

namespace br {

namespace {

using SceneKit::rgb;

// The bus body's floor and the foot of its windscreen, metres above the road, as the bus model
// draws them: a coach has a raised floor and a tall screen, a van front a high bonnet.
float floorOf(const BusEntry& m) {
    return m.shape.coach ? 0.9f : 0.45f;
}
float screenFootOf(const BusEntry& m) {
    return m.shape.coach ? 1.3f : (m.shape.vanFront ? 1.35f : 1.0f);
}

// The dashboard's top over the foot of the windscreen, metres.
constexpr float kDashOverScreenFoot = 0.08f;
// A seated driver's eye over the cushion, metres above the floor.
constexpr float kSeatedEye = 1.4f;
// Where the eye sees the speedometer and the middles of the mirrors, reference-screen units from
// the middle of its view (see build), how far ahead of the eye the speedometer stands and how
// far ahead of the bus the mirrors hang, metres, and the speedometer's size to its drawing.
constexpr Vector2 kDialOnScreen{105, -140};
constexpr float kDialAhead = 0.85f;
constexpr float kDialScale = 0.6f;
constexpr Vector2 kLeftMirrorOnScreen{-105, 125};
constexpr Vector2 kRightMirrorOnScreen{410, 125};
constexpr float kMirrorsAhead = 0.6f;
// The mirrors' glass, metres wide and tall.
constexpr Vector2 kMirrorGlass{0.3f, 0.44f};

SceneObject& part(Scene& scene, SceneObject& parent, const char* name, const Vector3& at, const Vector3& size,
                  Color colour, const Quaternion& turn = Quat::identity) {
    SceneObject& o = SceneKit::place(scene, &parent, name, at);
    o.transform().setLocalRotation(turn);
    SceneKit::mesh(o, MeshKind::Box, size, SceneKit::material(std::string("Cockpit") + name, colour));
    return o;
}

// Reference-screen units (720 to the screen's height) from the middle of the view to a point
// seen `tangent` off the view's axis, for a lens `fov` degrees tall.
float unitsPerTangent(float fov) {
    return 360.0f / std::tan(0.5f * fov * Mathf::kDeg2Rad);
}

// Where, in the bus's own space, the eye sees `onScreen` (units from the middle of its view)
// at `ahead` metres forward of the eye.
Vector3 seenAt(const Vector3& eye, float pitch, float fov, Vector2 onScreen, float ahead) {
    const Vector2 tangent = onScreen / unitsPerTangent(fov);
    const Vector3 ray = Quat::euler(pitch, 0, 0) * Vector3(tangent.x, tangent.y, 1);
    return eye + ray * (ahead / ray.z);
}

// A side mirror: its glass hangs on an arm from the front corner of the roof, ahead of the
// windscreen where the driver sees it, turned to face the driver; its camera sits at the end of
// the arm outside the body and looks back along the bus's side, turned out a little, through a
// flipped picture.
void buildMirror(Scene& scene, SceneObject& cockpit, const char* name, const char* picture, const Vector3& at,
                 const Vector3& eye, const Vector3& corner, float outward) {
    SceneObject& mirror = SceneKit::place(scene, &cockpit, name, at);
    const Vector3 toEye = eye - at;
    mirror.transform().setLocalRotation(Quat::euler(0, std::atan2(-toEye.x, -toEye.z) * Mathf::kRad2Deg, 0));
    const Color housing = rgb(28, 28, 30);
    part(scene, mirror, "Housing", {0, 0, 0.03f}, {kMirrorGlass.x + 0.04f, kMirrorGlass.y + 0.04f, 0.05f},
         housing);
    SceneObject& glass = SceneKit::place(scene, &mirror, "Glass", {0, 0, -0.001f});
    // The plane faces up; stood on its edge it faces back, towards the driver.
    glass.transform().setLocalRotation(Quat::euler(-90, 0, 0));
    auto look = SceneKit::material(std::string("Mirror") + name, rgb(255, 255, 255), picture);
    // A plane's texture repeats every 4 m: one that size, scaled down, shows the whole picture.
    SceneKit::mesh(glass, MeshKind::Plane, {4, 1, 4}, look);
    glass.transform().setLocalScale({kMirrorGlass.x / 4, 1, kMirrorGlass.y / 4});
    // The arm: from the roof's corner out and forward to the top of the housing.
    const Vector3 top = at + Vector3(0, kMirrorGlass.y * 0.5f + 0.02f, 0);
    const Vector3 span = top - corner;
    SceneObject& arm = SceneKit::place(scene, &cockpit, "MirrorArm", (top + corner) * 0.5f);
    arm.transform().setLocalRotation(Quat::lookRotation(glm::normalize(span)));
    SceneKit::mesh(arm, MeshKind::Box, {0.04f, 0.04f, glm::length(span)},
                   SceneKit::material("CockpitMirrorArm", housing));

    const Vector3 outside{corner.x + outward * 0.15f, at.y, corner.z + 0.3f};
    SceneObject& eyeOfMirror =
        SceneKit::place(scene, &cockpit, std::string(name) + "Camera", outside, 180 - outward * 12.0f);
    Camera& camera = eyeOfMirror.addComponent<Camera>();
    camera.setTargetTexture(picture, 160, 240);
    camera.setMirrored(true);
    camera.setFieldOfView(42);
    camera.setFarClipPlane(220);
}

}  // namespace

Vector3 CockpitBuilder::steeringWheelAt(const BusEntry& m) {
    // Well below the eye, but never sunk into the dashboard (a coach's dash stands high).
    const Vector3 eye = eyeOf(m);
    const float hub = std::max(eye.y - 0.58f, screenFootOf(m) + kDashOverScreenFoot + 0.12f);
    return {eye.x, hub, eye.z + 0.6f};
}

Vector3 CockpitBuilder::eyeOf(const BusEntry& m) {
    const BusTuning& t = m.tuning;
    // Over the seat the driver figure sits in; on a double-decker the lower deck's windows end
    // 1.45 m under the roof, and the driver sits low enough to look out under that line.
    float y = floorOf(m) + kSeatedEye;
    if (m.shape.doubleDeck) y = std::min(y, t.heightM - 1.7f);
    return {-0.6f, y, t.lengthM * 0.5f - 1.45f};
}

CockpitView& CockpitBuilder::build(Scene& scene, SceneObject& bus, SceneObject& insideCamera,
                                   const BusEntry& m) {
    const BusTuning& t = m.tuning;
    const float hw = t.widthM * 0.5f, front = t.lengthM * 0.5f, top = t.heightM;
    const Vector3 eye = eyeOf(m);
    insideCamera.transform().setLocalPosition(eye);

    SceneObject& cockpit = scene.createObject("Cockpit", &bus);
    const Color dash = rgb(74, 78, 86), trim = rgb(104, 110, 118), frame = rgb(44, 46, 50);

    // The dashboard across the front, its top at the foot of the windscreen, and the instrument
    // hood in front of the driver.
    const float screenFoot = screenFootOf(m);
    const float dashTop = screenFoot + kDashOverScreenFoot;
    part(scene, cockpit, "Dashboard", {0, dashTop - 0.2f, front - 0.45f}, {t.widthM - 0.16f, 0.4f, 0.6f},
         dash);
    part(scene, cockpit, "DashTop", {0, dashTop + 0.01f, front - 0.46f}, {t.widthM - 0.2f, 0.02f, 0.56f},
         trim);
    const float hoodZ = front - 0.78f;
    part(scene, cockpit, "Hood", {eye.x + 0.22f, dashTop + 0.13f, hoodZ + 0.16f}, {0.7f, 0.28f, 0.26f}, dash);

    // The view from the seat keeps the right side of the screen, low down, for the driving
    // controls and the left for the route guide: the speedometer stands on a pod just right of
    // the wheel's top, and the mirrors hang where the driver sees them between those, whatever
    // the bus's size (placed by where the eye sees them, not by the body).
    const float fov =
        insideCamera.getComponent<Camera>() ? insideCamera.getComponent<Camera>()->fieldOfView() : 60.0f;
    const float pitch = CockpitView::kEyePitch;
    const Vector3 dialAt = seenAt(eye, pitch, fov, kDialOnScreen, kDialAhead);
    // The face leans back to look straight at the eye; the pod holds it up from the dashboard.
    const Vector3 toDial = dialAt - eye;
    const float lean = std::atan2(-toDial.y, toDial.z) * Mathf::kRad2Deg;
    const float podTop = dialAt.y - 0.13f * kDialScale;
    if (podTop > dashTop)
        part(scene, cockpit, "DialPod", {dialAt.x, (dashTop + podTop) * 0.5f, dialAt.z + 0.03f},
             {0.06f, podTop - dashTop, 0.06f}, dash);
    SceneObject& dial = SceneKit::place(scene, &cockpit, "Speedometer", dialAt);
    dial.transform().setLocalRotation(Quat::euler(lean, 0, 0));
    dial.transform().setLocalScale(Vector3(kDialScale));
    part(scene, dial, "Rim", {0, 0, 0.006f}, {0.27f, 0.27f, 0.01f}, dash);
    part(scene, dial, "Face", {0, 0, 0}, {0.24f, 0.24f, 0.01f}, rgb(235, 235, 225));
    for (int mark = 0; mark <= 6; ++mark) {
        // A mark every 20 km/h from 0 (straight up) clockwise to 120.
        const float a = static_cast<float>(mark) * 20.0f * Mathf::kDeg2Rad;
        part(scene, dial, "Mark", {std::sin(a) * 0.08f, std::cos(a) * 0.08f, -0.007f},
             {0.008f, 0.02f, 0.004f}, rgb(30, 30, 30), Quat::euler(0, 0, -static_cast<float>(mark) * 20.0f));
    }
    SceneObject& needle = SceneKit::place(scene, &dial, "Needle", {0, 0, -0.01f});
    part(scene, needle, "Pointer", {0, 0.035f, 0}, {0.01f, 0.075f, 0.004f}, rgb(230, 50, 30));

    // The steering column under the wheel (the bus's own wheel model, which the steering turns).
    const Vector3 hub = steeringWheelAt(m);
    part(scene, cockpit, "SteeringColumn", hub + Vector3(0, -0.2f, 0.22f), {0.08f, 0.08f, 0.55f}, frame,
         Quat::euler(-kSteeringTilt, 0, 0));

    // The windscreen frame: the two corner pillars, the header over the glass and the centre bar.
    const float screenTop = top - 0.5f, pillarH = screenTop - screenFoot;
    for (float side : {-1.0f, 1.0f})
        part(scene, cockpit, side < 0 ? "PillarLeft" : "PillarRight",
             {side * (hw - 0.1f), screenFoot + pillarH * 0.5f, front - 0.14f}, {0.16f, pillarH, 0.12f},
             frame);
    part(scene, cockpit, "Header", {0, screenTop + 0.08f, front - 0.16f}, {t.widthM - 0.1f, 0.2f, 0.14f},
         frame);
    part(scene, cockpit, "CentreBar", {0.25f, screenFoot + pillarH * 0.5f, front - 0.12f},
         {0.05f, pillarH, 0.05f}, frame);

    // The mirrors hang from the front corners of the roof, ahead of the windscreen.
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        const Vector3 at = seenAt(eye, pitch, fov, left ? kLeftMirrorOnScreen : kRightMirrorOnScreen,
                                  front + kMirrorsAhead - eye.z);
        buildMirror(scene, cockpit, left ? "MirrorLeft" : "MirrorRight", left ? kLeftMirror : kRightMirror,
                    at, eye, {side * hw, top - 0.25f, front}, side);
    }

    cockpit.setActive(false);
    CockpitView& view = bus.addComponent<CockpitView>();
    view.eye = &insideCamera;
    view.cockpit = &cockpit;
    view.needle = &needle;
    return view;
}

}  // namespace br
