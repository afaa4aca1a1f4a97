#include "content/BusBuilder.h"

#include <string>

#include "content/BusFleet.h"
#include "content/CockpitBuilder.h"
#include "content/SceneKit.h"
#include "driving/BusInput.h"
#include "driving/ChaseFraming.h"
#include "driving/CockpitView.h"
#include "driving/DoorMarker.h"
#include "driving/SpeedoMeterWorking.h"
#include "gameplay/EnvironmentInterectorController.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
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

}  // namespace

VehicleTuning BusBuilder::tuningFor(const BusSpec& model) {
    const BusTuning& t = model.tuning;
    VehicleTuning tuning = VehicleTuning::bus();
    // Forces follow the mass, so every bus accelerates and stops like a bus of its size.
    const float scale = t.massKg / tuning.mass;
    tuning.mass = t.massKg;
    tuning.maxEngineForce *= scale * (0.75f + model.ratings.acceleration / 200.0f);
    tuning.maxBrakeForce *= scale;
    tuning.handbrakeForce *= scale;
    tuning.rollingResistance *= scale;
    tuning.maxSuspensionForce *= scale;
    tuning.topSpeedKmh = t.topSpeedKmh;
    tuning.maxSteerAngle = t.maxSteerDegrees;
    const float x = t.trackM * 0.5f, front = t.wheelbaseM * 0.5f + 0.2f, rear = -t.wheelbaseM * 0.5f + 0.2f;
    const float y = tuning.wheels.empty() ? 0.6f : tuning.wheels.front().position.y;
    const float r = tuning.wheels.empty() ? 0.5f : tuning.wheels.front().radius;
    tuning.wheels = {
        {{-x, y, front}, r, true, false, true},
        {{x, y, front}, r, true, false, true},
        {{-x, y, rear}, r, false, true, true},
        {{x, y, rear}, r, false, true, true},
    };
    return tuning;
}

VehicleLook BusBuilder::lookOf(const BusSpec& model) {
    VehicleLook look;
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

SceneObject& BusBuilder::body(Scene& scene, SceneObject* parent, int busIndex, const BusSpec& model) {
    const BusTuning& size = model.tuning;
    auto paint = SceneKit::material("BusBody" + std::to_string(busIndex), model.colours.body, "bus");
    SceneObject& look = SceneKit::place(scene, parent, "Body", {0, 0, 0});
    MeshRenderer& renderer = SceneKit::named(look, "bus", paint, {size.widthM, size.heightM, size.lengthM});
    renderer.material().setColor(model.colours.body);
    renderer.setVehicleLook(lookOf(model));
    return look;
}

SceneObject& BusBuilder::build(Scene& scene, SceneObject* parent, int busIndex, const BusSpec& model) {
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
    vehicle.setTuning(tuningFor(model));
    BusInput& input = bus.addComponent<BusInput>();
    input.continuousForwardAndReverse = true;

    // The chassis rides on its suspension a little above the road; the model stands on the road.
    SceneObject& look = BusBuilder::body(scene, &bus, busIndex, model);
    look.transform().setLocalPosition({0, -0.2f, 0});

    // Camera anchors, by position: 0 follow, 1 inside camera, 4 showcase, 5 door.
    SceneObject& campos = scene.createObject("campos", &bus);
    SceneObject& followAnchor = SceneKit::place(scene, &campos, "FollowAnchor", {0, 1.2f, 0});
    followAnchor.addComponent<ChaseFraming>().fitBus(size.lengthM, size.heightM);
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
    showcase.addComponent<ChaseFraming>().fitBus(size.lengthM, size.heightM);
    // The door view stands on the kerb ahead of the front door and looks back at it, so the
    // passengers walking up from the shelter are in the picture.
    SceneKit::place(scene, &campos, "DoorAnchor",
                    {size.widthM * 0.5f + 6.5f, 1.9f, size.lengthM * 0.5f + 2.5f}, -120);

    SceneObject& audio = scene.createObject("Audio", &bus);
    AudioSource& engine = audio.addComponent<AudioSource>();
    engine.setClip(AudioClip::make("engine", 2.0f));
    engine.setLoop(true);
    engine.setPlayOnWake(true);

    SceneObject& backlights = scene.createObject("backlights", &bus);
    auto red = SceneKit::material("BrakeLight", rgb(255, 40, 30));
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& lamp =
            SceneKit::place(scene, &backlights, side < 0 ? "Left" : "Right",
                            {side * (size.widthM * 0.5f - 0.3f), 1.0f, -size.lengthM * 0.5f - 0.02f});
        SceneKit::mesh(lamp, MeshKind::Box, {0.4f, 0.25f, 0.05f}, red);
    }
    backlights.setActive(false);

    // Doors on the kerb side (right): front and rear, each opened by its animator's "isOpen".
    EnvironmentInterectorController& interactor = bus.addComponent<EnvironmentInterectorController>();
    bus.addComponent<SpeedoMeterWorking>();
    auto doorLook = SceneKit::material("Door", rgb(30, 40, 50), "windows");
    const float doorX = size.widthM * 0.5f + 0.01f;
    for (auto [name, z] :
         {std::pair{"FrontDoor", size.lengthM * 0.5f - 1.3f}, std::pair{"BackDoor", -0.5f}}) {
        SceneObject& door = SceneKit::place(scene, &bus, name, {doorX, 1.3f, z});
        SceneKit::mesh(door, MeshKind::Box, {0.05f, 2.2f, 1.2f}, doorLook);
        Animator& animator = door.addComponent<Animator>();
        animator.setBool("isOpen", false);
        interactor.DoorAnimators.emplace_back(&animator);
    }

    // Seat paths: from the front door along the aisle to a seat, one per seat.
    SceneObject& seats = scene.createObject("SeatPaths", &bus);
    for (int s = 0; s < model.seats; ++s) {
        SceneObject& path = scene.createObject("Seat" + std::to_string(s + 1), &seats);
        const float row = size.lengthM * 0.5f - 3.0f - static_cast<float>(s / 2) * 1.1f;
        const float seatX = (s % 2 == 0 ? 0.6f : -0.6f);
        const Vector3 points[] = {{doorX + 1.5f, 0, size.lengthM * 0.5f - 1.3f},
                                  {doorX - 0.3f, 0.6f, size.lengthM * 0.5f - 1.3f},
                                  {0, 0.6f, size.lengthM * 0.5f - 1.8f},
                                  {0, 0.6f, row},
                                  {seatX, 0.6f, row}};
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

    // The driver gets in at the front door.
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
