/*
 * Builds a street scene entirely in code. registerWith() hands build() to the engine under kName,
 * and build() then fills the scene it is given from front to back: render settings, camera and
 * light, the road and its stop, the buses, the houses, and last the HUD. place() makes each world
 * object, mesh() or named() gives it a renderer, and button() makes a HUD button with its
 * children. The road runs along z with x across it, and objects belong to the scene, so the code
 * holds them by reference only.
 */
#include "art/DemoScene.h"

#include <cstdint>
#include <memory>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Sky.h"
#include "platform/ui/Button.h"
#include "platform/ui/FilledImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiText.h"

namespace br {

namespace {

// Splits 0xRRGGBB by shifting each byte down and masking it, then scales by 255; alpha is always
// 1. For 0xF2C230 the bytes 242, 194 and 48 give about 0.95, 0.76 and 0.19.
constexpr Color rgbHex(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1};
}

// Each call makes a new material, even under a name used before, so recolouring one passenger or
// facade leaves the others as they are.
std::shared_ptr<Material> look(const char* name, Color c, const char* texture = "") {
    auto m = std::make_shared<Material>(name);
    m->setColor(c);
    m->setMainTextureName(texture);
    return m;
}

// Position and yaw (degrees about y) are local to `parent`; pitch and roll are set to 0, so an
// object that needs a tilt must set it afterwards.
SceneObject& place(Scene& scene, const std::string& name, Vector3 at, float yaw = 0,
                   SceneObject* parent = nullptr) {
    SceneObject& o = scene.createObject(name, parent);
    o.transform().setLocalPosition(at);
    o.transform().setLocalEulerAngles({0, yaw, 0});
    return o;
}

void mesh(SceneObject& o, MeshKind kind, Vector3 size, std::shared_ptr<Material> m) {
    MeshRenderer& r = o.addComponent<MeshRenderer>();
    r.setPrimitive(kind, size);
    r.setSharedMaterial(std::move(m));
}

// The street's two buses: a yellow city bus at the stop and an orange coach passing.
const VehicleLook kCityBus{
    {2.55f, 3.1f, 12.0f}, rgbHex(0xF2C230), rgbHex(0x1F3A93), rgbHex(0x22313F), false, false, false, true, 6};
const VehicleLook kCoach{
    {2.55f, 3.6f, 13.0f}, rgbHex(0xD35400), rgbHex(0xF4D03F), rgbHex(0x1C2833), true, false, false, false, 7};

// Like mesh(), but the shape is looked up by name, so the kind has to be MeshKind::Named. Both add
// a renderer, so call one of them once per object.
void named(SceneObject& o, const char* name, std::shared_ptr<Material> m, Vector3 size = {1, 1, 1}) {
    MeshRenderer& r = o.addComponent<MeshRenderer>();
    r.setPrimitive(MeshKind::Named, size);
    r.setNamedMesh(name);
    r.setSharedMaterial(std::move(m));
}

// `caption` and `sprite` must not be null, since their first character is read to decide whether
// that child is made; "" leaves it out. Children get the button's own `at`, not an offset from it.
Button& button(Scene& scene, SceneObject* parent, const char* name, const char* caption, Vector2 at,
               Vector2 size, Color c, const char* sprite = "") {
    SceneObject& o = scene.createObject(name, parent);
    Button& b = o.addComponent<Button>();
    b.setRect(at, size);
    b.setColor(c);
    if (*sprite) {
        Image& icon = scene.createObject("Icon", &o).addComponent<Image>();
        icon.setRect(at, size * 0.62f);
        icon.setSpriteName(sprite);
        // The icon covers the middle of its button, so it is kept from catching the pointer in the
        // button's place.
        icon.setRaycastTarget(false);
    }
    if (*caption) {
        UiText& t = scene.createObject("Caption", &o).addComponent<UiText>();
        // With an icon the caption moves 0.36 of the height towards lower y and its font shrinks
        // from 0.32 to 0.17 of the height. GO, 150 high, lands at y 120 - 54 = 66 in size 25; R,
        // 80 high with no icon, stays centred, also in size 25.
        t.setRect(at + Vector2{0, *sprite ? -size.y * 0.36f : 0}, size);
        t.setText(caption);
        t.setFontSize(static_cast<int>(size.y * (*sprite ? 0.17f : 0.32f)));
    }
    return b;
}

}  // namespace

void DemoScene::registerWith(Engine& engine) {
    // A second call does nothing, and a scene already registered under this name is kept. Only the
    // function's address is passed here; nothing is built yet.
    if (!engine.hasScene(kName)) engine.registerScene(kName, 90, &DemoScene::build);
}

void DemoScene::build(Scene& scene) {
    // Without render settings the scene is still built, just with ambient light and fog left
    // alone.
    if (RenderSettings* rs = RenderSettings::of(scene.engine())) {
        rs->setAmbientColor({0.55f, 0.58f, 0.62f, 1});
        rs->setFogEnabled(true);
        rs->setFogColor({0.72f, 0.82f, 0.92f, 1});
        // The fog ends at 420, short of the camera's far plane at 500, so distant things fade out
        // before they are cut off. Keep that order when changing either number.
        rs->setFogRange(120, 420);
    }
    SceneObject& cam = place(scene, "MainCamera", {7.5f, 5.2f, -15});
    Camera& camera = cam.addComponent<Camera>();
    camera.setFarClipPlane(500);
    cam.transform().lookAt({0, 1.5f, 12});
    SceneObject& sun = place(scene, "Sun", {0, 50, 0});
    // place() can only turn about y, so the sun's downward tilt is set here, replacing the
    // rotation place() wrote.
    sun.transform().setEulerAngles({50, -35, 0});
    sun.addComponent<Light>().setIntensity(1.05f);
    SceneObject& sky = place(scene, "Sky", {0, 0, 0});
    sky.addComponent<MeshRenderer>().setNamedMesh("sky");
    sky.addComponent<Sky>();

    SceneObject& ground = place(scene, "Ground", {0, 0, 100});
    mesh(ground, MeshKind::Plane, {800, 1, 800}, look("Grass", {0.45f, 0.66f, 0.32f, 1}, "grass"));
    // Flat surfaces are stacked at slightly different heights: ground 0, road 0.02, stop zone
    // 0.03, arrow 0.06. At equal heights they would flicker through each other.
    SceneObject& road = place(scene, "Road", {0, 0.02f, 100});
    mesh(road, MeshKind::Ribbon, {9, 1, 400}, look("Road", {1, 1, 1, 1}, "road"));
    // Each pavement is 6 wide and centred 7.5 out, so it starts at 4.5, just where the 9 wide road
    // ends. It is 0.16 high and centred at 0.08, so its top is at 0.16, the y used for the shelter
    // and the passengers.
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& walk =
            place(scene, side < 0 ? "LeftPavement" : "RightPavement", {side * 7.5f, 0.08f, 100});
        mesh(walk, MeshKind::Box, {6, 0.16f, 400}, look("Pavement", {0.82f, 0.8f, 0.76f, 1}, "concrete"));
    }

    // The stop: zone marking, heading arrow and shelter, with passengers waiting.
    SceneObject& zone = place(scene, "StopZone", {2.2f, 0.03f, 22});
    named(zone, "zone", look("Zone", {1, 0.85f, 0.2f, 1}), {4, 0.02f, 16});
    SceneObject& arrow = place(scene, "Arrow", {2.2f, 0.06f, 22});
    named(arrow, "arrow", look("Arrow", {0.2f, 0.9f, 0.4f, 1}), {1.6f, 0.15f, 3});
    SceneObject& shelter = place(scene, "Shelter", {7.2f, 0.16f, 22}, -90);
    named(shelter, "shelter", look("Shelter", {0.16f, 0.47f, 0.78f, 1}));
    const FigureAction actions[] = {FigureAction::Standing, FigureAction::Walking, FigureAction::Standing,
                                    FigureAction::Sitting};
    // The count must match the `actions` array. The passengers stand at z 18, 20.2, 22.4 and 24.6,
    // beside the zone that runs from 14 to 30, turned the same way as the shelter.
    for (int i = 0; i < 4; ++i) {
        SceneObject& p = place(scene, "Passenger" + std::to_string(i), {5.8f, 0.16f, 18.0f + 2.2f * i}, -90);
        named(p, "passenger", look("Clothes", {1, 1, 1, 1}));
        p.addComponent<Animator>().setFigureAction(actions[i]);
    }

    // The bus, doors open at the stop.
    SceneObject& bus = place(scene, "Bus", {2.2f, 0, 28});
    named(bus, "bus", look("BusBody", {0.95f, 0.76f, 0.19f, 1}, "bus"));
    // getComponent() finds the renderer that named() has just added, so these calls must come
    // after it.
    bus.getComponent<MeshRenderer>()->setVehicleLook(kCityBus);
    bus.getComponent<MeshRenderer>()->setOpenAmount(1);
    // A child at the bus's own origin, so the engine sound moves with the bus.
    SceneObject& sound = place(scene, "Audio", {0, 0, 0}, 0, &bus);
    AudioSource& engineSound = sound.addComponent<AudioSource>();
    engineSound.setClip(AudioClip::make("engine", 2));
    engineSound.setLoop(true);
    engineSound.setVolume(0.5f);
    engineSound.setPlayOnWake(true);
    engineSound.play();

    // Placed in the other half of the road and turned by 180 degrees, so it faces against the
    // first bus.
    SceneObject& other = place(scene, "OtherBus", {-2.2f, 0, 70}, 180);
    named(other, "bus", look("CoachBody", {0.83f, 0.33f, 0.0f, 1}, "bus"));
    other.getComponent<MeshRenderer>()->setVehicleLook(kCoach);

    // Buildings and trees along both sides.
    for (int i = 0; i < 12; ++i) {
        for (float side : {-1.0f, 1.0f}) {
            // Houses stand 26 apart, and the right side is shifted by 9 so the two rows do not
            // mirror each other. For i = 1 the left house is at z 36 and the right one at 45, with
            // their trees 8 further on.
            const float z = 10.0f + 26.0f * static_cast<float>(i) + (side > 0 ? 9 : 0);
            SceneObject& b =
                place(scene, "Building" + std::to_string(i), {side * 19, 0, z}, side > 0 ? -90.0f : 90.0f);
            // Steps of 3 modulo 8 visit all eight building meshes on a side before one repeats,
            // and the right side is always one ahead: 0 and 1, then 3 and 4, 6 and 7, 1 and 2. The
            // temporary string lives until the call ends, so c_str() stays valid throughout
            // named().
            named(b, ("building" + std::to_string((i * 3 + (side > 0 ? 1 : 0)) % 8)).c_str(),
                  look("Facade", {1, 1, 1, 1}));
            SceneObject& t = place(scene, "Tree" + std::to_string(i), {side * 11.5f, 0.16f, z + 8});
            named(t, ("tree" + std::to_string(i % 4)).c_str(), look("Leaves", {1, 1, 1, 1}));
        }
    }
    SceneObject& lamp = place(scene, "Lamp", {-5, 0.16f, 8}, 90);
    named(lamp, "lamp", look("Pole", {0.45f, 0.48f, 0.5f, 1}));
    SceneObject& checkpoint = place(scene, "Checkpoint", {0, 0, 110});
    named(checkpoint, "checkpoint", look("Checkpoint", {1, 0.55f, 0, 1}), {11, 6, 1});

    // HUD: driving buttons, speedometer, objective text.
    SceneObject& canvas = scene.createObject("Canvas");
    button(scene, &canvas, "RaceBtn", "GO", {1180, 120}, {150, 150}, {0.2f, 0.72f, 0.35f, 0.95f}, "race");
    button(scene, &canvas, "BrakeBtn", "BRAKE", {1020, 90}, {130, 110}, {0.86f, 0.3f, 0.25f, 0.95f}, "brake");
    button(scene, &canvas, "ReverseBtn", "R", {1020, 220}, {90, 80}, {0.15f, 0.45f, 0.85f, 0.92f});
    button(scene, &canvas, "LeftBtn", "", {100, 110}, {140, 140}, {0.15f, 0.45f, 0.85f, 0.92f}, "left");
    button(scene, &canvas, "RightBtn", "", {270, 110}, {140, 140}, {0.15f, 0.45f, 0.85f, 0.92f}, "right");
    button(scene, &canvas, "PauseBtn", "", {50, 670}, {70, 70}, {0.15f, 0.45f, 0.85f, 0.92f}, "pause");
    button(scene, &canvas, "CameraBtn", "", {140, 670}, {80, 70}, {0.15f, 0.45f, 0.85f, 0.92f}, "camera");
    button(scene, &canvas, "HornBtn", "", {240, 670}, {90, 70}, {0.15f, 0.45f, 0.85f, 0.92f}, "horn");

    Image& dial = scene.createObject("Speedometer", &canvas).addComponent<Image>();
    dial.setRect({640, 95}, {170, 170});
    dial.setSpriteName("speedometer");
    Image& needle = scene.createObject("Needle", &canvas).addComponent<Image>();
    // Same centre as the dial, so the needle stays on it when turned about z. Its angle and the
    // speed text are separate fixed values; changing one does not move the other.
    needle.setRect({640, 95}, {150, 150});
    needle.setSpriteName("needle");
    needle.transform().setLocalEulerAngles({0, 0, 60});
    UiText& speed = scene.createObject("Speed", &canvas).addComponent<UiText>();
    speed.setRect({640, 60}, {120, 30});
    speed.setText("32 km/h");
    speed.setFontSize(20);

    Image& panel = scene.createObject("ObjectivePanel", &canvas).addComponent<Image>();
    panel.setRect({640, 640}, {560, 90});
    panel.setColor({0.05f, 0.1f, 0.2f, 0.78f});
    UiText& objective = scene.createObject("Objective", &panel.object()).addComponent<UiText>();
    // Though a child of the panel, the text repeats the panel's centre, so both must be moved
    // together. Being 40 narrower and 10 lower, it keeps a margin inside the panel.
    objective.setRect({640, 640}, {520, 80});
    objective.setText("Pick up the passengers waiting at the stop");
    objective.setFontSize(24);
    Slider& progress = scene.createObject("Progress", &canvas).addComponent<Slider>();
    progress.setRect({640, 580}, {420, 22});
    progress.setValue(0.65f);
    FilledImage& fuel = scene.createObject("Fuel", &canvas).addComponent<FilledImage>();
    fuel.setRect({1180, 560}, {160, 30});
    fuel.setColor({0.98f, 0.7f, 0.16f, 1});
    fuel.setFillAmount(0.7f);
}

}  // namespace br
