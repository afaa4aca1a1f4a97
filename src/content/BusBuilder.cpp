#include "content/BusBuilder.h"

#include <string>
#include <tuple>
#include <vector>

#include "content/BusFleet.h"
#include "content/CockpitBuilder.h"
#include "content/SceneKit.h"
#include "driving/BlockedHelp.h"
#include "driving/BusDoors.h"
#include "driving/BusInput.h"
#include "driving/BusLights.h"
#include "driving/ChaseFraming.h"
#include "driving/CockpitView.h"
#include "driving/DoorMarker.h"
#include "driving/SpeedoMeterWorking.h"
#include "gameplay/EnvironmentInterectorController.h"
#include "gameplay/SavedKeys.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/vehicle/Vehicle.h"
#include "platform/vehicle/VehicleTuning.h"

namespace br {

using SceneKit::rgb;

namespace {

// The way in, marked: a green arrow over the door and an outline on the ground around the entry.
void buildDoorMarker(Scene& scene, SceneObject& entry, const Vector3& zone) {
    auto glow = SceneKit::material("DoorMarker", rgb(60, 230, 110));
    SceneObject& marker = SceneKit::place(scene, &entry, "DoorMarker", {0, -zone.y * 0.5f, 0});
    SceneObject& arrow = SceneKit::place(scene, &marker, "Arrow", {0, 3, 0});
    SceneKit::named(arrow, "arrow", glow, {1, 1, 1});
    constexpr float kLine = 0.12f;
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& across = SceneKit::place(scene, &marker, side < 0 ? "OutlineBack" : "OutlineFront",
                                              {0, 0.03f, side * zone.z * 0.5f});
        SceneKit::mesh(across, MeshKind::Box, {zone.x, 0.04f, kLine}, glow);
        SceneObject& along = SceneKit::place(scene, &marker, side < 0 ? "OutlineInner" : "OutlineOuter",
                                             {side * zone.x * 0.5f, 0.03f, 0});
        SceneKit::mesh(along, MeshKind::Box, {kLine, 0.04f, zone.z}, glow);
    }
    marker.addComponent<DoorMarker>().arrow = &arrow;
}

// The body model stands on the road; the chassis it hangs from rides this much higher.
constexpr float kBodyDrop = 0.2f;

// A point of the body model in the bus's own space.
Vector3 onBus(const Vector3& model) {
    return model - Vector3{0, kBodyDrop, 0};
}

// One doorway's two leaves, each hanging from a hinge at its edge of the opening: panel, glass and
// rail, in the body's paint. They swing out and apart as the door's animator opens it.
void buildDoorLeaves(Scene& scene, SceneObject& door, const DoorOpening& d, const BusEntry& model,
                     const std::shared_ptr<Material>& glass) {
    BusDoors& doors = door.addComponent<BusDoors>();
    auto paint = SceneKit::material("DoorPaint", model.colours.body);
    const float half = (d.zFront - d.zBack) * 0.5f, leaf = half - 0.01f;
    const float kick = 0.55f, rail = 0.1f, pane = d.head - d.sill - kick - rail;
    struct Hinge {
        const char* name;
        float z, toward, openYaw;
    };
    // Seen from above, positive yaw turns +Z towards +X: the front leaf (reaching back from its
    // hinge) opens with a negative turn, the back leaf with a positive one, both out of the side.
    for (const Hinge h : {Hinge{"HingeFront", half, -1, -85}, Hinge{"HingeBack", -half, 1, 85}}) {
        SceneObject& hinge = SceneKit::place(scene, &door, h.name, {0, 0, h.z});
        const float z = h.toward * leaf * 0.5f;
        SceneKit::mesh(SceneKit::place(scene, &hinge, "Panel", {0, d.sill + kick * 0.5f, z}), MeshKind::Box,
                       {0.04f, kick, leaf}, paint);
        SceneKit::mesh(SceneKit::place(scene, &hinge, "Pane", {0, d.sill + kick + pane * 0.5f, z}),
                       MeshKind::Box, {0.03f, pane, leaf}, glass);
        SceneKit::mesh(SceneKit::place(scene, &hinge, "Rail", {0, d.head - rail * 0.5f, z}), MeshKind::Box,
                       {0.04f, rail, leaf}, paint);
        doors.leaves.push_back({&hinge, h.openYaw});
    }
}

// The lamps: head lamps lit, tail lamps that brighten with the brake, and an
// indicator at each corner, each a lens just proud of its housing on the body.
void buildLamps(Scene& scene, SceneObject& bus, const VehicleLayout& lay) {
    SceneObject& group = scene.createObject("Lamps", &bus);
    BusLights& lights = bus.addComponent<BusLights>();
    auto headLook = SceneKit::material("HeadLamp", rgb(255, 250, 225));
    headLook->setEmission(rgb(255, 244, 210));
    auto tailLook = SceneKit::material("TailLamp", lights.brakeDim);
    auto indicatorLook = SceneKit::material("Indicator", lights.indicatorDim);
    constexpr float kProud = 0.015f;
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        const auto at = [&](const Vector3& p, float out) {
            return onBus({side * p.x, p.y, p.z + out * kProud});
        };
        const Vector3 headSize{lay.headLampSize.x, lay.headLampSize.y, 0.02f};
        SceneKit::mesh(
            SceneKit::place(scene, &group, left ? "HeadLampLeft" : "HeadLampRight", at(lay.headLamp, 1)),
            MeshKind::Box, headSize, headLook);
        SceneObject& tail =
            SceneKit::place(scene, &group, left ? "TailLampLeft" : "TailLampRight", at(lay.tailLamp, -1));
        lights.brakeLamps.emplace_back(
            &SceneKit::mesh(tail, MeshKind::Box, {lay.tailLampSize.x, lay.tailLampSize.y, 0.02f}, tailLook));
        const Vector3 indicatorSize{lay.indicatorSize.x, lay.indicatorSize.y, 0.02f};
        auto& indicators = left ? lights.leftIndicators : lights.rightIndicators;
        for (const auto& [name, p, out] : {std::tuple{"IndicatorFront", lay.frontIndicator, 1.0f},
                                           std::tuple{"IndicatorRear", lay.rearIndicator, -1.0f}}) {
            SceneObject& lamp =
                SceneKit::place(scene, &group, std::string(name) + (left ? "Left" : "Right"), at(p, out));
            indicators.emplace_back(&SceneKit::mesh(lamp, MeshKind::Box, indicatorSize, indicatorLook));
        }
    }
}

}  // namespace

VehicleTuning BusBuilder::tuningFor(const BusTuning& t, bool handbrakeOnEveryWheel) {
    VehicleTuning tuning;
    tuning.mass = t.massKg;
    tuning.centerOfMass = {0, 0.6f, 0};
    // The chassis: springs and dampers per kilogram carried, so every size rides alike.
    tuning.suspensionRestLength = 0.35f;
    tuning.suspensionStiffness = 25;
    tuning.dampingCompression = 2.0f;
    tuning.dampingRelaxation = 3.0f;
    tuning.maxSuspensionTravelCm = 25;
    tuning.maxSuspensionForce = 15 * t.massKg;
    tuning.frictionSlip = 0.9f;
    tuning.rollInfluence = 0.05f;
    tuning.rollingResistance = 0.15f * t.massKg;
    // The engine, the brakes and the steering are the vehicle's own figures.
    tuning.maxEngineForce = t.engineForceN;
    tuning.maxBrakeForce = t.brakeForceN;
    tuning.handbrakeForce = t.handbrakeForceN;
    tuning.engineBrakeForce = t.engineBrakeN;
    tuning.topSpeedKmh = t.topSpeedKmh;
    tuning.reverseTopSpeedKmh = t.reverseTopSpeedKmh;
    tuning.maxSteerAngle = t.maxSteerDegrees;
    tuning.highSpeedSteerFactor = t.steerAtTopSpeed;
    // The road wheels' own quickest turn; the buttons turn them more gently than this.
    tuning.steerSpeed = 90;
    // Steering front axle at +z, driven rear axle at -z, a little forward of the middle.
    const float x = t.trackM * 0.5f, front = t.wheelbaseM * 0.5f + 0.2f, rear = -t.wheelbaseM * 0.5f + 0.2f;
    constexpr float y = 0.6f, r = 0.5f;
    const bool held = handbrakeOnEveryWheel;
    tuning.wheels = {
        {{-x, y, front}, r, true, false, held},
        {{x, y, front}, r, true, false, held},
        {{-x, y, rear}, r, false, true, true},
        {{x, y, rear}, r, false, true, true},
    };
    return tuning;
}

void BusBuilder::fitInput(BusInput& input, const BusTuning& tuning) {
    input.continuousForwardAndReverse = true;
    input.steerSecondsSlow = tuning.steerSecondsSlow;
    input.steerSecondsFast = tuning.steerSecondsFast;
    input.brakeRampSeconds = tuning.brakeRampSeconds;
}

VehicleLook BusBuilder::lookOf(const BusEntry& model, int routeNumber) {
    VehicleLook look;
    // The arches are cut where the vehicle's own wheels turn.
    const VehicleTuning wheels = tuningFor(model.tuning);
    look.frontAxle = wheels.wheels.front().position.z;
    look.rearAxle = wheels.wheels.back().position.z;
    look.wheelDiameter = wheels.wheels.front().radius * 2;
    look.routeNumber = routeNumber;
    look.size = {model.tuning.widthM, model.tuning.heightM, model.tuning.lengthM};
    look.body = model.colours.body;
    look.stripe = model.colours.stripe;
    look.windows = model.colours.windows;
    look.coach = model.shape.coach;
    look.doubleDeck = model.shape.doubleDeck;
    look.vanFront = model.shape.vanFront;
    look.middleDoor = model.shape.middleDoor;
    look.seatRows = model.shape.seatRows;
    return look;
}

SceneObject& BusBuilder::body(Scene& scene, SceneObject* parent, int busIndex, const BusEntry& model) {
    auto paint = SceneKit::material("BusBody" + std::to_string(busIndex), model.colours.body, "bus");
    SceneObject& look = SceneKit::place(scene, parent, "Body", {0, 0, 0});
    // Drawn in its own metres: the model is built to the bus's size, its mirrors and bumpers
    // standing out of it as they do on the road.
    MeshRenderer& renderer = SceneKit::named(look, "bus", paint);
    renderer.material().setColor(model.colours.body);
    // The destination displays show the route being driven: the level's number.
    const int route = scene.engine().settings().getInt(SavedKeys::kLevelNo, 0);
    const VehicleLook shape = lookOf(model, route);
    renderer.setVehicleLook(shape);
    // The glass over the window openings: tinted, and see-through to the seats inside.
    Color tint = model.colours.windows;
    tint.a = kGlassOpacity;
    SceneObject& glass = SceneKit::place(scene, &look, "Glass", {0, 0, 0});
    SceneKit::named(glass, "bus_glass", SceneKit::material("BusGlass" + std::to_string(busIndex), tint))
        .setVehicleLook(shape);
    return look;
}

SceneObject& BusBuilder::build(Scene& scene, SceneObject* parent, int busIndex, const BusEntry& model) {
    const BusTuning& size = model.tuning;
    SceneObject& bus = scene.createObject("Bus" + std::to_string(busIndex), parent);
    bus.setTag("Player");

    Rigidbody& body = bus.addComponent<Rigidbody>();
    body.setMass(size.massKg);
    // Held still until the driver gets in.
    body.setConstraints(RigidbodyConstraints::FreezeAll);
    BoxCollider& hull = bus.addComponent<BoxCollider>();
    hull.setSize({size.widthM, size.heightM - 0.6f, size.lengthM});
    hull.setCenter({0, 0.6f + (size.heightM - 0.6f) * 0.5f, 0});
    Vehicle& vehicle = bus.addComponent<Vehicle>();
    vehicle.setTuning(tuningFor(model.tuning));
    BusInput& input = bus.addComponent<BusInput>();
    fitInput(input, model.tuning);

    // The chassis rides on its suspension a little above the road; the model stands on the road.
    SceneObject& look = BusBuilder::body(scene, &bus, busIndex, model);
    look.transform().setLocalPosition({0, -kBodyDrop, 0});
    // The doors are objects of their own below, moved by their animators.
    look.getComponent<MeshRenderer>()->setDrawsModelDoors(false);
    const VehicleLayout layout = VehicleLayout::of(*look.getComponent<MeshRenderer>()->vehicleLook());
    const DoorOpening& frontDoor = layout.doors.front();
    const float entryZ = (frontDoor.zFront + frontDoor.zBack) * 0.5f;
    const float roof = size.heightM - kBodyDrop;

    // Camera anchors, by position: 0 follow, 1 inside camera, 4 showcase, 5 door.
    SceneObject& campos = scene.createObject("campos", &bus);
    SceneObject& followAnchor = SceneKit::place(scene, &campos, "FollowAnchor", {0, 1.2f, 0});
    ChaseFraming& framing = followAnchor.addComponent<ChaseFraming>();
    framing.fitVehicle(size.lengthM, roof);
    // The follow view looks ahead into a bend; the showcase looks at the bus.
    framing.lookAhead = ChaseFraming::kChaseLookAhead;
    SceneObject& inside =
        SceneKit::place(scene, &campos, "InsideCamera", {-0.6f, 2.1f, size.lengthM * 0.5f - 1.2f});
    inside.addComponent<Camera>().setFieldOfView(70);
    inside.getComponent<Camera>()->setDepth(2);
    // The wheel and the dashboard are an arm's length away.
    inside.getComponent<Camera>()->setNearClipPlane(0.1f);
    inside.setActive(false);
    CockpitView& seat = CockpitBuilder::build(scene, bus, inside, model);
    SceneKit::place(scene, &campos, "Spare2", {0, 3, -size.lengthM});
    SceneKit::place(scene, &campos, "Spare3", {0, 3, size.lengthM});
    SceneObject& showcase = SceneKit::place(scene, &campos, "ShowcaseAnchor", {0, 1.2f, 0});
    showcase.addComponent<ChaseFraming>().fitVehicle(size.lengthM, roof);
    // The door view stands on the kerb ahead of the front door and looks back at it, so the
    // passengers walking up from the shelter are in the picture.
    SceneKit::place(scene, &campos, "DoorAnchor",
                    {size.widthM * 0.5f + 6.5f, 1.9f, size.lengthM * 0.5f + 2.5f}, -120);

    SceneObject& audio = scene.createObject("Audio", &bus);
    AudioSource& engine = audio.addComponent<AudioSource>();
    engine.setClip(AudioClip::make("engine", 2.0f));
    engine.setLoop(true);
    engine.setPlayOnWake(true);

    // A knock on something solid: a thud, and the view shakes.
    SceneObject& bump = scene.createObject("Bump", &bus);
    AudioSource& thud = bump.addComponent<AudioSource>();
    thud.setClip(AudioClip::make("bump", 0.35f));
    bus.addComponent<BumpSensor>().bumpSound = &thud;

    // The lamps the brake button switches on, over the tail lamps.
    SceneObject& backlights = scene.createObject("backlights", &bus);
    auto red = SceneKit::material("BrakeLight", rgb(255, 40, 30));
    red->setEmission(rgb(255, 40, 30));
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 at = onBus({side * layout.tailLamp.x, layout.tailLamp.y, layout.tailLamp.z - 0.03f});
        SceneObject& lamp = SceneKit::place(scene, &backlights, side < 0 ? "Left" : "Right", at);
        SceneKit::mesh(lamp, MeshKind::Box, {layout.tailLampSize.x, layout.tailLampSize.y, 0.02f}, red);
    }
    backlights.setActive(false);
    buildLamps(scene, bus, layout);

    // Doors in the kerb side (right) where the body has its openings: the front one and, on a
    // bus with one, the middle one, each opened by its animator's "isOpen".
    EnvironmentInterectorController& interactor = bus.addComponent<EnvironmentInterectorController>();
    bus.addComponent<SpeedoMeterWorking>();
    Color doorTint = model.colours.windows;
    doorTint.a = kGlassOpacity;
    auto doorGlass = SceneKit::material("DoorGlass" + std::to_string(busIndex), doorTint);
    const float doorX = size.widthM * 0.5f + 0.01f;
    const char* const doorNames[] = {"FrontDoor", "BackDoor"};
    for (size_t i = 0; i < layout.doors.size() && i < std::size(doorNames); ++i) {
        const DoorOpening& d = layout.doors[i];
        SceneObject& door =
            SceneKit::place(scene, &bus, doorNames[i], onBus({doorX, 0, (d.zFront + d.zBack) * 0.5f}));
        Animator& animator = door.addComponent<Animator>();
        animator.setBool("isOpen", false);
        interactor.DoorAnimators.emplace_back(&animator);
        buildDoorLeaves(scene, door, d, model, doorGlass);
    }

    // Seat paths: from the front door along the aisle to a seat, one per passenger. The window
    // seats of the pairs fill first, front to back, then the aisle ones.
    std::vector<Vector2> places;
    for (int pass = 0; pass < 2; ++pass)
        for (const Vector2& pair : layout.seatPairs) {
            const float out = (pair.x > 0 ? 1.0f : -1.0f) * layout.seatPairWidth * 0.25f;
            places.push_back({pair.x + (pass == 0 ? out : -out), pair.y});
        }
    SceneObject& seats = scene.createObject("SeatPaths", &bus);
    for (int s = 0; s < model.seats && !places.empty(); ++s) {
        SceneObject& path = scene.createObject("Seat" + std::to_string(s + 1), &seats);
        const Vector2 place = places[static_cast<size_t>(s) % places.size()];
        const Vector3 points[] = {{doorX + 1.5f, 0, entryZ},
                                  {doorX - 0.3f, 0.6f, entryZ},
                                  {0, 0.6f, entryZ - 0.5f},
                                  {0, 0.6f, place.y},
                                  {place.x, 0.6f, place.y}};
        for (size_t p = 0; p < std::size(points); ++p)
            SceneKit::place(scene, &path, "Waypoint" + std::to_string(p), points[p]);
        interactor.PassengerPaths.emplace_back(&path);
    }

    SceneObject& driver = SceneKit::place(scene, &bus, "Driver", {-0.6f, 0.9f, size.lengthM * 0.5f - 1.4f});
    SceneKit::named(driver, "driver", SceneKit::material("Uniform", rgb(30, 60, 120)), {0.5f, 1.75f, 0.35f});
    SceneKit::figureAnimator(driver).setState("sitting");
    driver.setActive(false);
    seat.driver = &driver;
    interactor.driver = &driver;

    // In front of the driver's eye, leaning back; the steering turns it about its own axis.
    SceneObject& wheelModel =
        SceneKit::place(scene, &bus, "SteeringWheelModel", CockpitBuilder::steeringWheelAt(model));
    wheelModel.transform().setLocalRotation(Quat::euler(CockpitBuilder::kSteeringTilt, 0, 0));
    SceneKit::named(wheelModel, "steeringwheel", SceneKit::material("Wheel", rgb(25, 25, 25)),
                    {0.45f, 0.45f, 0.05f});
    input.steeringWheelModel = &wheelModel;

    struct Weather {
        const char* name;
        const char* kind;
        SkyWeather look;
    };
    for (const Weather w :
         {Weather{"RainInside", "rain", SkyWeather::Rain}, Weather{"SnowInside", "snow", SkyWeather::Snow},
          Weather{"SandstormInside", "sand", SkyWeather::Sandstorm}}) {
        SceneObject& fx = SceneKit::place(scene, &bus, w.name, {0, 3, size.lengthM * 0.5f + 2});
        ParticleSystem& p = fx.addComponent<ParticleSystem>();
        p.setEmissionKind(w.kind);
        p.setWeather(w.look);
        p.setLoop(true);
        p.setPlayOnWake(true);
        fx.setActive(false);
    }

    // The driver gets in by the front of the bus.
    SceneObject& entry = SceneKit::place(scene, &bus, "DriveIn",
                                         {size.widthM * 0.5f + 1.2f, 1.0f, size.lengthM * 0.5f - 1.3f});
    entry.setTag("DriveIn");
    BoxCollider& entryZone = entry.addComponent<BoxCollider>();
    entryZone.setSize({1.6f, 2.0f, 2.0f});
    entryZone.setTrigger(true);
    buildDoorMarker(scene, entry, entryZone.size());

    return bus;
}

}  // namespace br
