/*
 * Builds the whole gameplay scene in code and wires it to the controllers that run it. A Build
 * record carries the scene, the content and pointers to shared parts from step to step; each step
 * creates objects, then stores them in GameManager, GameControl or CameraController fields. Later
 * steps read what earlier ones stored, such as the bus list and the level roots, so the order in
 * GamePlayScene::build matters. Many objects are made switched off and handed to a controller, and
 * buttons are tied to controller methods by bound handlers.
 */
#include "content/GamePlayScene.h"

#include <algorithm>
#include <string>

#include "ads/AdsConfig.h"
#include "content/BusBuilder.h"
#include "content/GameContent.h"
#include "content/GuideBuilder.h"
#include "content/LevelBuilder.h"
#include "content/ObjectivePanelBuilder.h"
#include "content/SceneKit.h"
#include "content/SettingsPanelBuilder.h"
#include "content/UiFactory.h"
#include "content/WorldBuilder.h"
#include "driving/BusLights.h"
#include "driving/CameraBlend.h"
#include "driving/CameraController.h"
#include "driving/ChaseFraming.h"
#include "driving/CockpitView.h"
#include "driving/Constants.h"
#include "driving/GameControl.h"
#include "driving/LeftJoystickPlayerController.h"
#include "driving/MouseOrbitImproved.h"
#include "driving/ReverseIndicator.h"
#include "driving/SmoothFollow1.h"
#include "driving/SpeedoMeterWorking.h"
#include "driving/SteeringWheel.h"
#include "driving/TimerController.h"
#include "gameplay/CheckPointController.h"
#include "gameplay/FuelPump.h"
#include "gameplay/GameManager.h"
#include "menus/KeyHint.h"
#include "menus/SettingsPanelController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/TimelinePlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Bind.h"
#include "platform/core/KeyMap.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/CinematicCamera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sky.h"
#include "platform/ui/Button.h"
#include "platform/ui/FilledImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/TouchPad.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiText.h"
#include "platform/vehicle/TruckMobileControls.h"
#include "platform/vehicle/Vehicle.h"
#include "platform/vehicle/VehicleInput.h"
#include "platform/vehicle/VehicleTuning.h"

namespace br {
namespace {

using SceneKit::rgb;

// Used for the clear sky and for the background of the bus, character and truck cameras, so these
// agree when the colour changes.
constexpr Color kSky = rgb(135, 190, 235);
constexpr Color kPanel = rgb(20, 30, 45, 225);
constexpr Color kGood = rgb(40, 170, 80, 235);
constexpr Color kWarn = rgb(220, 60, 50, 235);

// Fill of the fuel gauge when the bus pulls in at a fuel station: running low.
constexpr float kFuelOnArrival = 0.2f;

// The stops' dwell: the progress bar is one for every stop, so it takes the longest.
float stopDwellSeconds(const GameContent& content) {
    // Takes the largest dwell over ordinary stops and final stops: with stops of 3 and 5 seconds
    // and a final stop of 4, the result is 5. Fuel stations are left out because they have their
    // own gauge. If no dwell is above zero the answer is 3, so the progress bar never gets an
    // empty range.
    float dwell = 0;
    for (const LevelData& level : content.levels) {
        for (const StopData& stop : level.stops)
            if (!stop.fuelStation) dwell = std::max(dwell, stop.zone.dwellSeconds);
        if (level.finalStop) dwell = std::max(dwell, level.finalStop->dwellSeconds);
    }
    return dwell > 0 ? dwell : 3.0f;
}

// A fuel station's dwell is the time its pump takes to fill an empty tank.
float fuelFillSeconds(const GameContent& content) {
    // The first fuel station found sets the time, since the scene has a single FuelPump for all of
    // them. A different dwell at a later station has no effect on the pump. Without any station
    // the pump still gets a usable 5 seconds.
    for (const LevelData& level : content.levels)
        for (const StopData& stop : level.stops)
            if (stop.fuelStation) return stop.zone.dwellSeconds;
    return 5.0f;
}

AudioClipPtr clip(const char* name, float seconds) {
    return AudioClip::make(name, seconds);
}

// Everything the builder makes that other parts of the scene refer to.
struct Build {
    Scene& scene;
    const GameContent& content;
    // These pointers are borrowed from the scene and stay null until their step has run: gm,
    // control and cameras come from buildControllers, walker from buildCharacter, truckControls
    // from buildTruck, and canvas from build itself. Most steps use gm without testing it, so
    // buildControllers has to stay first.
    GameManager* gm = nullptr;
    GameControl* control = nullptr;
    TruckMobileControls* truckControls = nullptr;
    LeftJoystickPlayerController* walker = nullptr;
    CameraController* cameras = nullptr;
    SceneObject* canvas = nullptr;
};

void buildControllers(Build& b) {
    SceneObject& root = b.scene.createObject("GameManager");
    b.gm = &root.addComponent<GameManager>();
    // Entry 0 is the level's own music (the levels have none beyond the radio), entry 1 one-shot
    // effects. The music player (the radio) has its own source, so stopping it for a cut scene is
    // not undone by the level music starting.
    root.addComponent<AudioSource>().setLoop(true);
    root.addComponent<AudioSource>();
    // A child of the GameManager object but with a component of its own, kept apart from the two
    // sources above, whose order of creation gives them their entry numbers.
    AudioSource& music = b.scene.createObject("MusicPlayer", &root).addComponent<AudioSource>();
    music.setClip(clip("music-radio1", 24));
    music.setLoop(true);
    b.gm->gp = &music;

    b.scene.createObject("Constants").addComponent<Constants>();
    b.control = &b.scene.createObject("GameControl").addComponent<GameControl>();
    b.cameras = &b.scene.createObject("CameraController").addComponent<CameraController>();
    b.gm->controls = b.control;
    b.gm->campos = b.cameras;

    GameManager& gm = *b.gm;
    gm.hornClip = clip("horn", 0.8f);
    gm.clickClip = clip("click", 0.08f);
    gm.doorOpenCloseClip = clip("door", 1.2f);
    gm.complete_clip = clip("complete", 2.5f);
    gm.walkieTalkie = clip("walkie-talkie", 1.5f);
    gm.music1 = clip("music-radio1", 24);
    gm.music2 = clip("music-radio2", 24);
    gm.typingClip = clip("typing", 1.0f);
    gm.countingClip = clip("counting", 1.0f);

    SceneObject& sfx = b.scene.createObject("BusSounds");
    gm.thisSource = &sfx.addComponent<AudioSource>();
    gm.typingSource = &b.scene.createObject("TypingSound").addComponent<AudioSource>();
    gm.typingSource->setLoop(true);

    SceneObject& sounds = b.scene.createObject("Sounds");
    AudioSource& ambience = sounds.addComponent<AudioSource>();
    ambience.setClip(clip("ambience", 8));
    ambience.setLoop(true);
    ambience.setPlayOnWake(true);
    gm.sounds = &sounds;
    SceneObject& rain = b.scene.createObject("RainSound");
    AudioSource& rainLoop = rain.addComponent<AudioSource>();
    rainLoop.setClip(clip("rain", 4));
    rainLoop.setLoop(true);
    rainLoop.setPlayOnWake(true);
    // The loop is set to play on wake and its object is then switched off, so switching the object
    // on is what brings the rain sound in. GameManager gets the object, not the source.
    rain.setActive(false);
    gm.rainSound = &rain;
    SceneObject& checkpoint = b.scene.createObject("CheckpointSound");
    // Reuses the walkie-talkie clip, so this has to come after gm.walkieTalkie has been set above.
    checkpoint.addComponent<AudioSource>().setClip(gm.walkieTalkie);
    checkpoint.setActive(false);
    gm.checkpointSound = &checkpoint;
}

void buildEnvironment(Build& b) {
    GameManager& gm = *b.gm;
    SceneObject& env = b.scene.createObject("Environment");
    SceneObject& sun = SceneKit::place(b.scene, &env, "Sun", {0, 100, 0});
    sun.transform().setEulerAngles({50, 30, 0});
    Light& light = sun.addComponent<Light>();
    light.setColor(rgb(255, 246, 228));
    light.setIntensity(1.1f);

    // The floor is a box 1 m thick centred at -0.5, which puts its top at height 0, the level the
    // rest of the scene stands on. The grass is placed 0.5 above that centre, so it lies exactly
    // on the surface. Moving one without the other would make wheels sink or float.
    SceneObject& ground = SceneKit::place(b.scene, &env, "Ground", {100, -0.5f, 200});
    BoxCollider& floor = ground.addComponent<BoxCollider>();
    floor.setSize({3000, 1, 3000});
    SceneObject& grass = SceneKit::place(b.scene, &ground, "Grass", {0, 0.5f, 0});
    SceneKit::mesh(grass, MeshKind::Plane, {3000, 1, 3000},
                   SceneKit::material("Grass", rgb(112, 160, 80), "grass"));

    // Makes all the skies up front and leaves just the one with on set showing. Changing the
    // weather later is then a matter of switching objects, for which GameManager keeps a pointer
    // to each.
    auto sky = [&](const char* name, Color colour, SkyWeather weather, bool on) -> SceneObject& {
        SceneObject& s = SceneKit::place(b.scene, &env, name, {0, 0, 0});
        SceneKit::named(s, "sky", SceneKit::material(name, colour), {1, 1, 1});
        s.addComponent<Sky>().setWeather(weather);
        s.setActive(on);
        return s;
    };
    gm.SimpleSkyBox = &sky("SimpleSkyBox", kSky, SkyWeather::Clear, true);
    gm.RainSkyBox = &sky("RainSkyBox", rgb(110, 120, 130), SkyWeather::Rain, false);
    gm.SnowFallSkyBox = &sky("SnowFallSkyBox", rgb(200, 210, 222), SkyWeather::Snow, false);
    gm.SimpleLightingColor = rgb(150, 150, 150);
    gm.SnowFallLighingColor = rgb(190, 200, 215);

    // Each effect hangs 12 m up and is created switched off with play on wake set, so activating
    // its object is enough to start it.
    auto weather = [&](const char* name, const char* kind, SkyWeather look) -> SceneObject& {
        SceneObject& w = SceneKit::place(b.scene, &env, name, {0, 12, 0});
        ParticleSystem& p = w.addComponent<ParticleSystem>();
        p.setEmissionKind(kind);
        p.setWeather(look);
        p.setLoop(true);
        p.setPlayOnWake(true);
        w.setActive(false);
        return w;
    };
    gm.RainObj = &weather("RainObj", "rain", SkyWeather::Rain);
    gm.SnowFallObj = &weather("SnowFallObj", "snow", SkyWeather::Snow);
    gm.sandStorm = &weather("SandStorm", "sand", SkyWeather::Sandstorm);
    SceneObject& burst = weather("CheckpointParticles", "checkpoint", SkyWeather::Clear);
    // The helper made this one a loop like the weather effects; a checkpoint burst has to play
    // once and end, so the loop is turned off again.
    burst.getComponent<ParticleSystem>()->setLoop(false);
    gm.particleCP = &burst;

    // Desert props line the first stretch of the desert routes.
    SceneObject& desert = b.scene.createObject("Desert Props", &env);
    auto sand = SceneKit::material("Sand", rgb(214, 190, 130), "sand");
    auto cactus = SceneKit::material("Cactus", rgb(70, 130, 70));
    // The places come from arithmetic on i, not from chance, so the layout is the same on each
    // run. Odd numbers go to the right and even ones to the left, 16 to 26 m from the middle, one
    // every 12 m from z = -40 to 236. For i = 0 that gives a rock at x = -16, z = -40; for i = 1,
    // a cactus at x = 23, z = -28. Every third prop is a rock.
    for (int i = 0; i < 24; ++i) {
        float side = i % 2 ? 1.0f : -1.0f;
        Vector3 at{side * (16.0f + static_cast<float>((i * 7) % 11)), 0, -40.0f + static_cast<float>(i) * 12};
        SceneObject& prop =
            SceneKit::place(b.scene, &desert, i % 3 ? "Cactus" : "Rock", at, static_cast<float>(i * 37));
        SceneKit::named(prop, i % 3 ? "cactus" : "rock", i % 3 ? cactus : sand, {1.5f, 3, 1.5f});
        BoxCollider& solid = prop.addComponent<BoxCollider>();
        solid.setSize({1.5f, 3, 1.5f});
        // Half the height of 3 m, so that the box stands on the ground instead of being half
        // buried in it.
        solid.setCenter({0, 1.5f, 0});
    }
    // Raised 1 cm above the grass: two planes at the same height would flicker through each other.
    SceneObject& dunes = SceneKit::place(b.scene, &desert, "Dunes", {100, 0.01f, 200});
    SceneKit::mesh(dunes, MeshKind::Plane, {2000, 1, 2000}, sand);
    desert.setActive(false);
    gm.objectinDeserts = &desert;
}

// Builds each level with its start poses and its cut scene. The passenger counts and cut scenes
// are pushed once per level in the order of the content, so entry i belongs to level i + 1.
// Skipping a level in one list would shift the ones after it.
void buildLevels(Build& b) {
    GameManager& gm = *b.gm;
    SceneObject& levels = b.scene.createObject("LevelsParent");
    SceneObject& busStarts = b.scene.createObject("PlayerTransform");
    SceneObject& walkStarts = b.scene.createObject("CharacterPositions");
    SceneObject& cutScenes = b.scene.createObject("CutScenes");
    for (const LevelData& level : b.content.levels) {
        LevelBuilder::build(b.scene, levels, level);
        // Truck levels start with the truck at its own pose; their bus entries are never used.
        Pose busPose = level.truck ? level.truck->start : level.busStart;
        Pose walkPose = level.truck ? level.truck->start : level.characterStart;
        SceneKit::pose(b.scene, &busStarts, "Level" + std::to_string(level.number), busPose);
        SceneKit::pose(b.scene, &walkStarts, "Level" + std::to_string(level.number), walkPose);
        gm.LevelsPassengers.push_back(level.passengers);

        SceneObject& cut = b.scene.createObject("CutScene" + std::to_string(level.number), &cutScenes);
        TimelinePlayer& timeline = cut.addComponent<TimelinePlayer>();
        // A level without a cut scene still gets an object with a one-second timeline, which keeps
        // allCutScenes in step with the levels.
        timeline.setDuration(level.cutScene ? level.cutScene->seconds : 1.0f);
        cut.setActive(false);
        gm.allCutScenes.push_back(&cut);

        if (level.cutScene && level.cutScene->revealedCheckpoint) {
            // Takes the last child as the root of the level just built, which relies on
            // LevelBuilder::build adding one root per level at the end. Nothing may be added to
            // levels between that call and this line.
            SceneObject* levelRoot = levels.child(levels.childCount() - 1);
            SceneObject& reveal =
                SceneKit::volume(b.scene, levelRoot, "RevealedCheckPoint",
                                 *level.cutScene->revealedCheckpoint, true, LevelBuilder::kCheckPointTag);
            SceneKit::named(reveal, "checkpoint", SceneKit::material("Checkpoint", rgb(255, 140, 0, 180)),
                            level.cutScene->revealedCheckpoint->size);
            // Hidden until the cut scene has shown it. GameManager has a single field for it, so
            // that field refers to the last revealed checkpoint built in this loop.
            reveal.setActive(false);
            gm.chkPointAndArrowToOn = &reveal;
        }
    }
    gm.LevelsParent = &levels;
    gm.PlayerTransform = &busStarts;
    gm.CharacterPositions = &walkStarts;
}

// Builds the buses in fleet order and adds one entry per bus to each list, so one index picks a
// bus together with its rain, snow and sandstorm effects. All buses start switched off. The
// driving and top controls are wired to every bus in this list, so it must be full before they are
// built.
void buildBuses(Build& b) {
    GameManager& gm = *b.gm;
    SceneObject& root = b.scene.createObject("PlayerBusses");
    const auto& buses = b.content.fleet.buses;
    for (size_t i = 0; i < buses.size(); ++i) {
        SceneObject& bus = BusBuilder::build(b.scene, &root, static_cast<int>(i), buses[i]);
        gm.PlayerBusses.push_back(&bus);
        gm.rainInside.push_back(bus.findChild("RainInside"));
        gm.snowInside.push_back(bus.findChild("SnowInside"));
        b.cameras->sandStorm.push_back(bus.findChild("SandstormInside"));
        bus.setActive(false);
    }
}

void buildCameras(Build& b) {
    GameManager& gm = *b.gm;
    SceneObject& follow = b.scene.createObject("BusCamera");
    Camera& camera = follow.addComponent<Camera>();
    camera.setBackgroundColor(kSky);
    camera.setDepth(1);
    // Before the follow logic, so the blend sees each frame's pose after it has moved.
    follow.addComponent<CameraBlend>();
    // No target is set on this view, unlike the truck's chase camera below, because which bus it
    // follows is not known while the scene is being built.
    SmoothFollow1& smooth = follow.addComponent<SmoothFollow1>();
    smooth.avoidObstacles = true;
    follow.setActive(false);
    b.cameras->smooth = &smooth;
    gm.cameraBus = &follow;

    SceneObject& cinematic = b.scene.createObject("CinematicCamera");
    cinematic.addComponent<Camera>().setDepth(5);
    cinematic.addComponent<CinematicCamera>();
    // A child of the camera, so the sand moves with the view wherever a cut scene takes it.
    SceneObject& dust = b.scene.createObject("SandLook", &cinematic);
    ParticleSystem& p = dust.addComponent<ParticleSystem>();
    p.setEmissionKind("sand");
    p.setWeather(SkyWeather::Sandstorm);
    p.setLoop(true);
    p.setPlayOnWake(true);
    dust.setActive(false);
    cinematic.setActive(false);
    gm.cinematicCam = &cinematic;
}

void buildCharacter(Build& b) {
    GameManager& gm = *b.gm;
    SceneObject& walker = b.scene.createObject("Character");
    walker.setTag("Player");
    Rigidbody& body = walker.addComponent<Rigidbody>();
    body.setMass(75);
    // A kinematic body is not pushed by forces or gravity; the driver is moved by his controller
    // while the body still takes part in contacts.
    body.setKinematic(true);
    CapsuleCollider& capsule = walker.addComponent<CapsuleCollider>();
    capsule.setCenter({0, 0.9f, 0});
    SceneObject& model = b.scene.createObject("Model", &walker);
    SceneKit::named(model, "driver", SceneKit::material("Uniform", rgb(30, 60, 120)), {0.5f, 1.75f, 0.35f});
    SceneKit::figureAnimator(model).setState("standing");
    AudioSource& steps = walker.addComponent<AudioSource>();
    steps.setClip(clip("footsteps", 0.6f));
    steps.setLoop(true);
    gm.walking = &steps;
    gm.CharacterObj = &walker;

    LeftJoystickPlayerController& legs = walker.addComponent<LeftJoystickPlayerController>();
    // The model, not the walker, is given as the part to turn, and the animator sits on the model
    // as well. The walker itself carries the body, the capsule and the footsteps.
    legs.rotationTarget = &model;
    legs.animator = model.getComponent<Animator>();
    b.walker = &legs;
    // The loop below needs the level roots, so buildLevels must have run. It adds one parking
    // point per level, in level order.
    SceneObject* levels = gm.LevelsParent.get();
    for (size_t i = 0; levels && i < levels->childCount(); ++i) {
        auto* route = levels->child(i)->getComponent<CheckPointController>();
        // On a guided route the driver's point is its first parking place. A level with no route
        // controller, no parking places or another activity falls back to the marker found by name
        // among its descendants.
        const bool guided = route && !route->Parkings.empty() && !route->otherActivity;
        legs.parkingPoints.push_back(
            guided ? route->Parkings.front().get()
                   : levels->child(i)->findDescendant(LevelBuilder::kParkingMarkerName));
    }

    SceneObject& eye = b.scene.createObject("CharacterCamera");
    // Tilted 15 degrees to begin with, so the first view looks slightly down.
    eye.transform().setEulerAngles({15, 0, 0});
    Camera& camera = eye.addComponent<Camera>();
    camera.setBackgroundColor(kSky);
    MouseOrbitImproved& orbit = eye.addComponent<MouseOrbitImproved>();
    // The camera circles the driver's shoulders, not his feet, and keeps above the ground.
    orbit.target = &SceneKit::place(b.scene, &walker, "CameraPivot", {0, 1.6f, 0});
    orbit.player = &walker;
    orbit.avoidObstacles = true;
    orbit.pullIn.groundClearance = 0.5f;
    // Getting in glides from this view into the bus's.
    if (gm.cameraBus)
        if (auto* blend = gm.cameraBus->getComponent<CameraBlend>()) blend->from = &eye;
    // A child of the character's camera, so the snow surrounds the viewer wherever he walks. It
    // stays off until it is switched on for a level.
    SceneObject& level10 = b.scene.createObject("Level10Look", &eye);
    ParticleSystem& dust = level10.addComponent<ParticleSystem>();
    dust.setEmissionKind("snow");
    dust.setWeather(SkyWeather::Snow);
    dust.setLoop(true);
    dust.setPlayOnWake(true);
    level10.setActive(false);
    // The on-foot phase: its camera first, then the driver himself; its controls follow.
    gm.CharacterPlayerObjects.push_back(&eye);
    gm.CharacterPlayerObjects.push_back(&walker);
}

// Builds the animal truck, its lamps, sound, herds and chase camera under one parent, so the whole
// truck phase is switched on or off as a unit. Size and mass come from the fleet file, while the
// lamps and the framing use fixed numbers for a truck 9 m long and 3.2 m high. If the tuning's
// size changes, those numbers need a look too.
void buildTruck(Build& b) {
    GameManager& gm = *b.gm;
    SceneObject& objs = b.scene.createObject("TruckObjects");
    SceneObject& truck = b.scene.createObject("AnimalTruck", &objs);
    truck.setTag("Player");
    const BusTuning& size = b.content.fleet.truck;
    Rigidbody& body = truck.addComponent<Rigidbody>();
    body.setMass(size.massKg);
    BoxCollider& hull = truck.addComponent<BoxCollider>();
    // The box leaves out the lowest 0.6 m, where the wheels are. At a height of 3.2 m it is 2.6 m
    // tall, and centred at 1.9 it spans 0.6 to 3.2. The centre is fixed, so with another height
    // both edges move by half the difference.
    hull.setSize({size.widthM, size.heightM - 0.6f, size.lengthM});
    hull.setCenter({0, 1.9f, 0});
    truck.addComponent<Vehicle>().setTuning(BusBuilder::tuningFor(size, false));
    TruckMobileControls& controls = truck.addComponent<TruckMobileControls>();
    SceneObject& look = b.scene.createObject("Body", &truck);
    SceneKit::named(look, "truck", SceneKit::material("Truck", rgb(200, 60, 40), "truck"),
                    {size.widthM, size.heightM, size.lengthM});
    // The tail lamps brighten with the brake and the indicators blink on hard steering, as a
    // bus's do: lenses over the ones painted on the model's rear crossmember.
    BusLights& lights = truck.addComponent<BusLights>();
    SceneObject& lamps = b.scene.createObject("Lamps", &truck);
    auto tailLook = SceneKit::material("TailLamp", lights.brakeDim);
    auto indicatorLook = SceneKit::material("Indicator", lights.indicatorDim);
    // 4.5 is half of a 9 m truck. The lenses are 2 cm thick, so centred 1.2 cm behind the rear
    // face they start 2 mm clear of it and do not flicker against the paint.
    constexpr float kRear = -4.5f - 0.012f, kLampY = 0.62f;
    for (float side : {-1.0f, 1.0f}) {
        const bool left = side < 0;
        // Brake lamps go into one list because both light together, while the indicators are split
        // by side so that each can blink alone. The indicators sit inboard, at 0.55 m from the
        // middle against 0.85 m for the brake lamps.
        lights.brakeLamps.emplace_back(&SceneKit::mesh(
            SceneKit::place(b.scene, &lamps, left ? "TailLampLeft" : "TailLampRight", {side * 0.85f, kLampY, kRear}),
            MeshKind::Box, {0.26f, 0.16f, 0.02f}, tailLook));
        (left ? lights.leftIndicators : lights.rightIndicators)
            .emplace_back(&SceneKit::mesh(SceneKit::place(b.scene, &lamps, left ? "IndicatorLeft" : "IndicatorRight",
                                                          {side * 0.55f, kLampY, kRear}),
                                          MeshKind::Box, {0.14f, 0.16f, 0.02f}, indicatorLook));
    }
    SceneObject& sounds = b.scene.createObject("All Audio Sources", &truck);
    AudioSource& engine = sounds.addComponent<AudioSource>();
    engine.setClip(clip("engine", 2));
    engine.setLoop(true);
    engine.setPlayOnWake(true);
    // The herds aboard; the world builder fills them.
    for (const char* name : {"level4Animals", "level7Animals"})
        b.scene.createObject(name, &truck);
    // Looked up by the names used in the loop above, so a renamed herd must be changed in both
    // places.
    gm.level4Animals = truck.findChild("level4Animals");
    gm.level7Animals = truck.findChild("level7Animals");

    // The truck is framed as a bus is, by its size: an anchor above its middle, trailed at the
    // follow view's distance and height plus what its length and roof call for.
    constexpr float kTruckLength = 9, kTruckRoof = 3.2f;
    SceneObject& anchor = SceneKit::place(b.scene, &truck, "FollowAnchor", {0, 1.2f, 0});
    ChaseFraming& framing = anchor.addComponent<ChaseFraming>();
    // Given the constants, not the tuning, so the view stays the same when the truck's size in the
    // fleet file changes.
    framing.fitVehicle(kTruckLength, kTruckRoof);
    framing.lookAhead = ChaseFraming::kChaseLookAhead;
    SceneObject& eye = b.scene.createObject("TruckCamera", &objs);
    Camera& camera = eye.addComponent<Camera>();
    camera.setBackgroundColor(kSky);
    camera.setDepth(1);
    SmoothFollow1& chase = eye.addComponent<SmoothFollow1>();
    chase.target = &anchor;
    chase.distance = CameraController::kFollowDistance;
    chase.height = CameraController::kFollowHeight;
    chase.avoidObstacles = true;
    gm.vehicleCamObj = &camera;
    // Switched off after everything is in place, which hides the truck and its camera together.
    objs.setActive(false);
    gm.truckObjs = &objs;
    gm.animalTruck = &truck;
    b.control->mobileButtons = &controls;
    b.truckControls = &controls;

    for (const LevelData& level : b.content.levels)
        if (level.truck) {
            // Level 4 has its own pose, and any other truck level goes to level7Pos, so a third
            // truck level would overwrite that field. The pose gets no parent, which keeps it out
            // of the truck group that has just been switched off.
            SceneObject& pose = SceneKit::pose(
                b.scene, nullptr, level.number == 4 ? "level4Pos" : "level7Pos", level.truck->start);
            (level.number == 4 ? gm.level4Pos : gm.level7Pos) = &pose;
        }
}

// --- HUD ---------------------------------------------------------------------------------------

// A held button: `press` when the finger goes down, `release` when it lifts.
void bindHold(Button& button, Event<>::Handler press, Event<>::Handler release) {
    // Both halves belong together: a control bound to press alone would stay held after the finger
    // lifts.
    button.onPress.add(std::move(press));
    button.onRelease.add(std::move(release));
}

// A panel button that works the gameplay controller's dispatcher with its own name.
Button& actionButton(UiFactory& ui, Build& b, SceneObject* parent, const char* name, const char* caption,
                     Vector2 at, Vector2 size, Color colour = {0.15f, 0.45f, 0.85f, 0.92f}) {
    Button& button = ui.button(parent, name, caption, at, size, colour);
    // The name serves as the object's name and as the command sent to BUttonAction, so renaming a
    // button changes what it does. It is also why the three restart buttons on different panels
    // act alike.
    button.onClick.add(bind(b.gm, &GameManager::BUttonAction, std::string(name)));
    return button;
}

Button& homeButton(UiFactory& ui, Build& b, SceneObject* parent, Vector2 at, Vector2 size) {
    Button& button = ui.button(parent, "home", "HOME", at, size);
    button.onClick.add(bind(b.gm, &GameManager::Homebutton));
    return button;
}

// The key working a button on a keyboard, small in its top-right corner (empty on a phone).
void keyHint(UiFactory& ui, Button& button, Vector2 at, Vector2 size, KeyMap::Action action) {
    // The offsets put the 24 by 22 label 2 units inside the corner. For the GO button at (1180,
    // 120), 150 square, the label's centre is (1241, 182), so it ends at x = 1253 and y = 193,
    // while the button ends at 1255 and 195.
    UiText& hint =
        ui.text(&button.object(), "KeyHint", "", {at.x + size.x * 0.5f - 14, at.y + size.y * 0.5f - 13},
                {24, 22}, 16, rgb(255, 220, 80));
    // The label lies over the button, so it must not take touches, or a press on that corner would
    // miss the button.
    hint.setRaycastTarget(false);
    hint.object().addComponent<KeyHint>().action = action;
}

// Builds the pedals, reverse and the two steering schemes. These are held controls, so each is
// bound on press and on release to GameControl, which the buses read indirectly. The group becomes
// entry 0 of BusControlObjects, and buildTopHud and build both rely on that place.
void buildDrivingHud(Build& b, UiFactory& ui) {
    GameManager& gm = *b.gm;
    GameControl* control = b.control;
    SceneObject& driving = ui.group(b.canvas, "DrivingControls");
    Button& race = ui.button(&driving, GamePlayScene::kRaceButton, "GO", {1180, 120}, {150, 150}, kGood);
    keyHint(ui, race, {1180, 120}, {150, 150}, KeyMap::Action::Accelerate);
    bindHold(race, bind(control, &GameControl::RaceButtonPressed),
             bind(control, &GameControl::RaceButtonReleased));
    Button& brake = ui.button(&driving, GamePlayScene::kBrakeButton, "BRAKE", {1020, 90}, {130, 110}, kWarn);
    keyHint(ui, brake, {1020, 90}, {130, 110}, KeyMap::Action::Brake);
    bindHold(brake, bind(control, &GameControl::BreakButtonPressed),
             bind(control, &GameControl::BreakButtonReleased));
    Button& back = ui.button(&driving, GamePlayScene::kReverseButton, "R", {1020, 220}, {90, 80});
    keyHint(ui, back, {1020, 220}, {90, 80}, KeyMap::Action::Reverse);
    bindHold(back, bind(control, &GameControl::ReverseButtonPressed),
             bind(control, &GameControl::ReverseButtonReleased));

    // The arrow buttons have a group of their own so that GameControl can swap them for the
    // steering wheel without touching the pedals. The wheel starts hidden, which makes the buttons
    // the scheme shown first.
    SceneObject& buttons = ui.group(&driving, "SteerButtons");
    Button& left = ui.button(&buttons, GamePlayScene::kLeftButton, "<", {100, 110}, {140, 140});
    keyHint(ui, left, {100, 110}, {140, 140}, KeyMap::Action::SteerLeft);
    bindHold(left, bind(control, &GameControl::LeftButtonPressed),
             bind(control, &GameControl::LeftButtonReleased));
    Button& right = ui.button(&buttons, GamePlayScene::kRightButton, ">", {270, 110}, {140, 140});
    keyHint(ui, right, {270, 110}, {140, 140}, KeyMap::Action::SteerRight);
    bindHold(right, bind(control, &GameControl::RightButtonPressed),
             bind(control, &GameControl::RightButtonReleased));
    control->steercontrols = &buttons;

    SceneObject& wheelUi = ui.group(&driving, "SteerWheelUI");
    Image& wheelImage =
        ui.image(&wheelUi, "Wheel", {190, 150}, {240, 240}, rgb(255, 255, 255), "steeringwheel");
    SteeringWheel& wheel = wheelUi.addComponent<SteeringWheel>();
    wheel.UI_Element = &wheelImage;
    wheelUi.setActive(false);
    control->steerWheelUI = &wheelUi;
    // Every bus that has a VehicleInput is pointed at the same on-screen wheel. This needs the
    // list filled by buildBuses.
    for (auto& bus : gm.PlayerBusses)
        if (auto* input = bus->getComponent<VehicleInput>()) input->steerWheel = &wheelUi;
    gm.BusControlObjects.push_back(&driving);
}

// Fills two groups with different lifetimes: the new top group, and the driving group made by
// buildDrivingHud, which is taken from entry 0. What goes into the driving group appears and
// disappears with the pedals. The function also wires the gauges to each bus and the timer to each
// level, so buses, levels and driving controls must exist before it.
void buildTopHud(Build& b, UiFactory& ui) {
    GameManager& gm = *b.gm;
    // Always on from the start: pause, the level caption, the stop progress and the warnings.
    SceneObject& top = ui.group(b.canvas, "TopControls");
    // Only while driving: camera, horn, radio, the scheme buttons and the fuel gauge.
    SceneObject& drive = *gm.BusControlObjects[0];
    // From the driver's seat a drag on the free part of the screen looks round; the bus's
    // cockpit shows the pad with the inside view.
    SceneObject& look = b.scene.createObject("CockpitLookPad", &drive);
    TouchPad& lookPad = look.addComponent<TouchPad>();
    lookPad.setRect({640, 360}, UiLayout::kReference);
    lookPad.setAnchor(UiAnchor::Stretch);
    // The pad covers the whole screen, so it is drawn beneath the buttons and gets just the
    // touches they leave.
    lookPad.setDrawOrder(-1);
    lookPad.horizontalAxis = CockpitView::kLookAxis;
    lookPad.verticalAxis = CockpitView::kLookAxisY;
    look.setActive(false);
    for (auto& bus : gm.PlayerBusses)
        if (auto* seat = bus->getComponent<CockpitView>()) seat->lookPad = &lookPad;
    Button& pause = ui.button(&top, GamePlayScene::kPauseButton, "II", {50, 670}, {70, 70});
    keyHint(ui, pause, {50, 670}, {70, 70}, KeyMap::Action::Pause);
    gm.pauseButton = &pause.object();
    pause.onClick.add(bind(b.gm, &GameManager::BUttonAction, std::string("pause")));
    Button& cam = ui.button(&drive, GamePlayScene::kCameraButton, "CAM", {140, 670}, {90, 70});
    keyHint(ui, cam, {140, 670}, {90, 70}, KeyMap::Action::Camera);
    // The handlers run long after this function has returned, so they keep Ref copies by value;
    // capturing the locals by reference would leave them dangling. Each handler tests its Ref
    // before use.
    Ref<CameraController> cams(b.cameras);
    Ref<SceneObject> camObject(&cam.object());
    cam.onClick.add(bind(cams, &CameraController::CamBtnClick));
    // The camera button acts on click and also on press and release, so one tap reaches
    // CameraController through three handlers.
    cam.onPress.add([cams, camObject] {
        if (cams) cams->cambtnpressed(camObject.get());
    });
    cam.onRelease.add([cams, camObject] {
        if (cams) cams->cambtnUnpressed(camObject.get());
    });
    Button& horn = ui.button(&drive, GamePlayScene::kHornButton, "HORN", {240, 670}, {90, 70});
    keyHint(ui, horn, {240, 670}, {90, 70}, KeyMap::Action::Horn);
    bindHold(horn, bind(b.gm, &GameManager::HornPlayEnter, true),
             bind(b.gm, &GameManager::HornPlayEnter, false));
    ui.button(&drive, "RadioBtn", "RADIO", {340, 670}, {90, 70})
        .onClick.add(bind(b.gm, &GameManager::RadioButton));
    // A thin strip right under the radio button: the button's lower edge is at 635 and the strip
    // runs from 629 to 635. It starts hidden, as the mark for music switched off.
    SceneObject& musicOff = ui.panel(&drive, "MusicOff", {340, 632}, {90, 6}, kWarn);
    musicOff.setActive(false);
    gm.musicOff = &musicOff;

    Button& wheelScheme = ui.button(&drive, "WheelSchemeBtn", "WHEEL", {1070, 590}, {110, 56});
    wheelScheme.onClick.add(bind(b.control, &GameControl::SteeringControl));
    Button& buttonScheme =
        ui.button(&drive, GamePlayScene::kButtonSchemeButton, "< >", {1190, 590}, {110, 56});
    buttonScheme.onClick.add(bind(b.control, &GameControl::ButtonControl));

    gm.LevelNo = &ui.text(&top, "LevelNo", "", {175, 600}, {150, 36}, 24);
    Slider& progress = ui.slider(&top, "Progress", {640, 600}, {380, 26});
    // The bar's maximum is the dwell, in game seconds.
    progress.setRange(0, stopDwellSeconds(b.content));
    // The bar shows progress and takes no input, so the player cannot drag a stop to its end.
    progress.setInteractable(false);
    progress.object().setActive(false);
    gm.progressSlider = &progress;

    // Beside the level caption: clear of the top-right banner, and of the top middle, where the
    // on-foot hint and the arrow over the bus door show.
    SceneObject& timer = ui.panel(&top, "TimerPanel", {330, 600}, {150, 46}, kPanel);
    UiText& timerText = ui.text(&timer, "TimerText", "00:00", {330, 600}, {140, 42}, 30, rgb(255, 220, 80));
    timer.setActive(false);
    // All levels that have a countdown share this one panel and text, since one level is played at
    // a time. The level roots from buildLevels are needed here.
    for (size_t i = 0; gm.LevelsParent && i < gm.LevelsParent->childCount(); ++i)
        if (auto* countdown = gm.LevelsParent->child(i)->getComponent<TimerController>()) {
            countdown->TimerObject = &timer;
            countdown->TimerText = &timerText;
        }

    // The needle turns about the middle of its dial and is shorter than the dial's radius, so
    // it stays on the panel at any speed; the read-out sits under the dial, "R" beside it.
    SceneObject& speedo = ui.panel(&drive, "Speedometer", {1180, 315}, {150, 180}, kPanel);
    Image& needle = ui.image(&speedo, "Needle", {1180, 350}, {6, 56}, rgb(240, 60, 40));
    // The pivot lies a tenth of the way up the 56-unit needle, so about 50 units swing round the
    // hub. With the hub at y = 350 the tip reaches 400, and the panel ends at 405. Sideways the
    // tip stays well within the 75 units from the middle to the edge.
    needle.setPivot({0.5f, 0.1f});
    needle.setRect({1180, 350}, {6, 56});
    UiText& readout = ui.text(&speedo, "SpeedText", "0", {1180, 268}, {84, 32}, 28);
    ui.text(&speedo, "Unit", "KM/H", {1180, 240}, {100, 18}, 15);
    SceneObject& reverseMark =
        ui.text(&speedo, "ReverseMark", "R", {1238, 268}, {28, 32}, 28, rgb(255, 190, 40)).object();
    reverseMark.setActive(false);
    // The buses share one needle, read-out and reverse mark. That works because a switched-off bus
    // is not driving them; two active buses would write over each other.
    for (auto& bus : gm.PlayerBusses) {
        if (auto* meter = bus->getComponent<SpeedoMeterWorking>()) {
            meter->needleSprite = &needle;
            meter->sppedText = &readout;
        }
        ReverseIndicator& backwards = bus->addComponent<ReverseIndicator>();
        backwards.mark = &reverseMark;
        // Finds the reverse button by name among the direct children of the driving group, so it
        // has to stay directly in that group.
        if (SceneObject* back = drive.findChild(GamePlayScene::kReverseButton))
            backwards.button = back->getComponent<Button>();
    }

    // Shown by a fuel station while it fills the tank.
    SceneObject& fuel = ui.panel(&top, "FuelPanel", {640, 540}, {320, 56}, kPanel);
    FilledImage& fill = ui.filled(&fuel, "FuelFill", {640, 540}, {300, 40}, rgb(250, 180, 40));
    // Starts the gauge at a fifth, matching a tank that is running low, before the pump takes
    // over.
    fill.setFillAmount(kFuelOnArrival);
    gm.fuelfill = &fill.object();
    gm.fuelpercent = &ui.text(&fuel, "FuelPercent", "", {640, 540}, {300, 40}, 26).object();
    // The pump sits on the panel itself, so it is switched on and off together with what it shows.
    // Its fill time is the station's dwell, so that the tank is full when the stop is done.
    FuelPump& pump = fuel.addComponent<FuelPump>();
    pump.gauge = &fill;
    pump.fillSeconds = fuelFillSeconds(b.content);
    fuel.setActive(false);
    gm.fuelPanel = &fuel;

    // The open and close buttons share one spot on the screen and both start hidden. Showing one
    // means hiding the other, or they would cover each other.
    Button& openBtn = ui.button(&top, "DoorOpenBtn", "OPEN", {640, 120}, {160, 80}, kGood);
    openBtn.onClick.add(bind(b.gm, &GameManager::openDoorsNow));
    Button& closeBtn = ui.button(&top, "DoorCloseBtn", "CLOSE", {640, 120}, {160, 80}, kWarn);
    closeBtn.onClick.add(bind(b.gm, &GameManager::closeDoorsNow));
    Button& fastBtn = ui.button(&top, GamePlayScene::kFastForwardButton, ">>", {640, 215}, {110, 70});
    keyHint(ui, fastBtn, {640, 215}, {110, 70}, KeyMap::Action::FastForward);
    // One method serves both halves of the hold: true when the finger goes down, false when it
    // lifts.
    bindHold(fastBtn, bind(b.gm, &GameManager::FastForwardTrigger, true),
             bind(b.gm, &GameManager::FastForwardTrigger, false));
    SceneObject& doorOpen = openBtn.object();
    SceneObject& doorClose = closeBtn.object();
    SceneObject& fast = fastBtn.object();
    doorOpen.setActive(false);
    doorClose.setActive(false);
    fast.setActive(false);
    gm.DoorOpenBtn = &doorOpen;
    gm.DoorCloseBtn = &doorClose;
    gm.FastForwardBtn = &fast;

    SceneObject& alert = ui.panel(&top, "Alert", {640, 520}, {420, 60}, kWarn);
    ui.text(&alert, "Text", "WATCH OUT!", {640, 520}, {400, 50}, 28);
    alert.setActive(false);
    gm.alert = &alert;
    // The sound has an object of its own in the scene, not under the panel, so it can be switched
    // apart from the text.
    SceneObject& alertSound = b.scene.createObject("AlertSound");
    alertSound.addComponent<AudioSource>().setClip(clip("alert", 1));
    alertSound.setActive(false);
    gm.alertSound = &alertSound;
    SceneObject& wrongWay = ui.panel(&top, "WrongWay", {640, 460}, {420, 60}, kWarn);
    ui.text(&wrongWay, "Text", "PARK FACING THE ARROW", {640, 460}, {400, 50}, 24);
    wrongWay.setActive(false);
    gm.reverse = &wrongWay;
    for (auto [name, label, field] : {std::tuple{"RainAlert", "RAIN AHEAD", &gm.rainAlert},
                                      std::tuple{"SnowAlert", "SNOW AHEAD", &gm.snowAlert}}) {
        // The loop carries the address of the GameManager field along with each name, so the last
        // line of the body stores the panel in the right one. Both warnings use the same spot on
        // the screen.
        SceneObject& warn = ui.panel(&top, name, {640, 400}, {360, 56}, kPanel);
        ui.text(&warn, "Text", label, {640, 400}, {340, 50}, 26);
        warn.setActive(false);
        *field = &warn;
    }
    top.setActive(false);
    // Becomes entry 1 after the driving group, so buildDrivingHud has to run first.
    gm.BusControlObjects.push_back(&top);
}

// Builds the stick, the look pad and the hint for walking to the bus. The group is the third entry
// in CharacterPlayerObjects, after the camera and the driver that buildCharacter added, and
// GameManager also gets it by itself so that the controls can be switched without the driver.
void buildOnFootHud(Build& b, UiFactory& ui) {
    SceneObject& foot = ui.group(b.canvas, "OnFootControls");
    SceneObject& stick = b.scene.createObject("Joystick", &foot);
    OnScreenJoystick& joystick = stick.addComponent<OnScreenJoystick>();
    joystick.setRect({170, 170}, {220, 220});
    joystick.setRadius(90);
    if (b.walker) b.walker->leftJoystick = &joystick;
    // A drag anywhere no control covers turns the orbit camera, alongside the stick.
    SceneObject& look = b.scene.createObject("LookPad", &foot);
    TouchPad& pad = look.addComponent<TouchPad>();
    pad.setRect({640, 360}, UiLayout::kReference);
    pad.setAnchor(UiAnchor::Stretch);
    // Drawn beneath the stick, so a finger on the stick steers the driver and does not turn the
    // camera.
    pad.setDrawOrder(-1);
    ui.text(&foot, "Hint", "WALK TO THE BUS", {640, 620}, {420, 40}, 26);
    b.gm->CharacterPlayerObjects.push_back(&foot);
    b.gm->onFootControls = &foot;
}

// Builds the windows that open over play, followed by the truck's touch controls. They are hidden
// here and handed to GameManager, which decides when each one shows. The draw order is a setting
// of the factory that applies to what is made after it, so the calls to setDrawOrder between the
// blocks are part of the layout and must move along with their panels.
void buildPanels(Build& b, UiFactory& ui) {
    GameManager& gm = *b.gm;
    ui.setDrawOrder(10);
    // The common frame for the pause, complete and fail windows: 580 by 420 around (730, 360), so
    // x runs from 440 to 1020 and y from 150 to 570. The positions passed to the buttons below are
    // in screen units, not relative to the panel, and have to stay inside those limits.
    auto panel = [&](const char* name, const char* title) -> SceneObject& {
        SceneObject& p = ui.panel(b.canvas, name, {730, 360}, {580, 420}, kPanel);
        ui.text(&p, "Title", title, {730, 520}, {560, 60}, 40);
        p.setActive(false);
        return p;
    };
    SceneObject& pause = panel("PausePanel", "PAUSED");
    actionButton(ui, b, &pause, "resume", "RESUME", {730, 445}, {260, 60}, kGood);
    actionButton(ui, b, &pause, "settings", "SETTINGS", {730, 370}, {260, 60});
    actionButton(ui, b, &pause, "restart", "RESTART", {730, 295}, {260, 60});
    homeButton(ui, b, &pause, {730, 220}, {260, 60});
    gm.PausePanel = &pause;

    // The same settings as the main menu's, over the frozen play; BACK returns to the pause panel.
    SettingsPanelBuilder::Built settings = SettingsPanelBuilder::build(b.scene, ui, b.canvas, 10);
    // The settings builder makes the switches but the handlers are attached here, so the same
    // panel can serve another screen with a different BACK action.
    Ref<SettingsPanelController> settingsPanel(&settings.controller);
    settings.sound.onValueChanged.add(bind(settingsPanel, &SettingsPanelController::SoundToggler));
    settings.music.onValueChanged.add(bind(settingsPanel, &SettingsPanelController::MusicToggler));
    settings.vibration.onValueChanged.add(bind(settingsPanel, &SettingsPanelController::VibrationToggler));
    settings.back.onClick.add(bind(b.gm, &GameManager::BUttonAction, std::string("settingsBack")));
    gm.SettingsPanel = &settings.root;
    // The settings builder was handed the same factory, so the order is set again for the panels
    // that follow.
    ui.setDrawOrder(10);

    SceneObject& complete = panel("MissionCompletePanel", "MISSION COMPLETE");
    ui.text(&complete, "CashCaption", "CASH EARNED", {730, 470}, {400, 30}, 22);
    gm.totalCashLCText = &ui.text(&complete, "Reward", "0", {730, 425}, {400, 60}, 44, rgb(255, 220, 80));
    Button& rewarded = ui.button(&complete, "rewarded", "+1000 CASH (WATCH AD)", {730, 335}, {360, 64});
    rewarded.onClick.add(bind(b.gm, &GameManager::RewardedVideo));
    gm.rewardedBtn = &rewarded.object();
    actionButton(ui, b, &complete, "next", "NEXT", {575, 235}, {145, 70}, kGood);
    actionButton(ui, b, &complete, "restart", "RESTART", {730, 235}, {145, 70});
    homeButton(ui, b, &complete, {885, 235}, {145, 70});
    gm.MissioncompletePanel = &complete;

    SceneObject& fail = panel("MissionFailPanel", "MISSION FAILED");
    ui.text(&fail, "CashCaption", "CASH EARNED", {730, 470}, {400, 30}, 22);
    gm.totalCashLFText = &ui.text(&fail, "Reward", "0", {730, 425}, {400, 60}, 44, rgb(255, 220, 80));
    gm.failReasonText = &ui.text(&fail, "Reason", "", {730, 345}, {540, 44}, 30, rgb(255, 120, 100));
    actionButton(ui, b, &fail, "restart", "RESTART", {630, 260}, {180, 70}, kGood);
    homeButton(ui, b, &fail, {830, 260}, {180, 70});
    gm.MissionFailPanel = &fail;

    // Higher than the result panels at 10, so the rating question covers them; afterwards the
    // order goes back to 10.
    ui.setDrawOrder(12);
    // Opaque and as large as the result panel it covers.
    SceneObject& rate = ui.panel(b.canvas, "RateUsPanel", {730, 360}, {580, 420}, rgb(20, 30, 45));
    ui.text(&rate, "Title", "ENJOYING THE RIDE?", {730, 450}, {520, 50}, 34);
    ui.text(&rate, "Text", "RATE US IN THE STORE", {730, 390}, {520, 40}, 24);
    actionButton(ui, b, &rate, "rateNow", "RATE NOW", {620, 280}, {200, 70}, kGood);
    actionButton(ui, b, &rate, "later", "LATER", {840, 280}, {180, 70});
    rate.setActive(false);
    gm.RateUsPanel = &rate;
    gm.rateUrl = b.content.ads.rateUrl;
    ui.setDrawOrder(10);

    SceneObject& objective = ui.panel(b.canvas, "ObjectivePanel", {730, 380}, {700, 300}, kPanel);
    ui.text(&objective, "Title", "OBJECTIVE", {730, 490}, {600, 50}, 36, rgb(255, 220, 80));
    gm.objectiveTxt = &ui.text(&objective, "ObjectiveText", "", {730, 400}, {660, 120}, 26);
    Button& ok = ui.button(&objective, "OkBtn", "OK", {730, 280}, {180, 64}, kGood);
    ok.onClick.add(bind(b.gm, &GameManager::ObjectiveOkBtnClick));
    objective.setActive(false);
    gm.objectivePanel = &objective;
    // Each level countdown waits while the objective is on screen, so reading it costs the player
    // no time.
    for (size_t i = 0; gm.LevelsParent && i < gm.LevelsParent->childCount(); ++i)
        if (auto* countdown = gm.LevelsParent->child(i)->getComponent<TimerController>())
            countdown->holdWhileShown = &objective;
    gm.okBtnObjective = &ok.object();

    SceneObject& loading = ui.panel(b.canvas, "LoadingPanel", {640, 360}, {1280, 720}, rgb(10, 14, 20));
    ui.text(&loading, "Text", "LOADING...", {640, 360}, {500, 60}, 40);
    loading.setActive(false);
    gm.loadingpnl = &loading;

    // The black image fills the whole 1280 by 720 area and must hide the panels made at 10 and 12,
    // so it gets a higher order.
    ui.setDrawOrder(20);
    SceneObject& black = ui.panel(b.canvas, "BlackImage", {640, 360}, {1280, 720}, rgb(0, 0, 0));
    black.setActive(false);
    gm.blackImage = &black;

    SceneObject& truckControls = ui.group(b.canvas, "TruckControls");
    Ref<TruckMobileControls> truck(b.truckControls);
    // Makes a held truck button directly under truckControls. Press and release carry the same
    // MobileButton, which tells TruckMobileControls which control changed.
    auto hold = [&](const char* name, const char* caption, Vector2 at, Vector2 size, Color colour,
                    MobileButton which) -> SceneObject& {
        Button& button = ui.button(&truckControls, name, caption, at, size, colour);
        bindHold(button, bind(truck, &TruckMobileControls::press, which),
                 bind(truck, &TruckMobileControls::release, which));
        return button.object();
    };
    hold(GamePlayScene::kTruckGasButton, "GO", {1180, 120}, {150, 150}, kGood, MobileButton::Gas);
    hold(GamePlayScene::kTruckBrakeButton, "BRAKE", {1020, 90}, {130, 110}, kWarn, MobileButton::Brake);
    // The arrows have a group of their own, handed over as touchButtonsUI, so they can be hidden
    // while the pedals stay. That is why they are made by hand: the hold helper always uses
    // truckControls as the parent.
    SceneObject& steer = ui.group(&truckControls, "TruckSteerButtons");
    Button& left = ui.button(&steer, GamePlayScene::kTruckLeftButton, "<", {100, 110}, {140, 140});
    Button& right = ui.button(&steer, GamePlayScene::kTruckRightButton, ">", {270, 110}, {140, 140});
    for (auto [button, which] :
         {std::pair{&left, MobileButton::Left}, std::pair{&right, MobileButton::Right}}) {
        bindHold(*button, bind(truck, &TruckMobileControls::press, which),
                 bind(truck, &TruckMobileControls::release, which));
    }
    if (b.truckControls) b.truckControls->touchButtonsUI = &steer;
    truckControls.setActive(false);
    gm.truckControls = &truckControls;
}

}  // namespace

// Runs the steps in the order their data allows. Levels come before the character, who needs their
// parking points; the bus camera also comes before him, so that its blend can start from his view.
// The world objects precede the screen controls, which are wired to buses, levels and truck. After
// this call the scene holds everything, and the Build record and the factory are dropped.
void GamePlayScene::build(Scene& scene, const GameContent& content) {
    Build b{scene, content};
    buildControllers(b);
    buildEnvironment(b);
    buildLevels(b);
    buildBuses(b);
    buildCameras(b);
    buildCharacter(b);
    buildTruck(b);

    b.canvas = &scene.createObject("Canvas");
    UiFactory ui(scene);
    buildDrivingHud(b, ui);
    buildTopHud(b, ui);
    buildOnFootHud(b, ui);
    buildPanels(b, ui);
    ObjectivePanelBuilder::build(scene, ui, b.canvas);
    // The panels raised the factory's order, so it goes back to 0 before the guide is made.
    ui.setDrawOrder(0);
    // Dereferences LevelsParent and the first control group without a test, so buildLevels and
    // buildDrivingHud must have filled them.
    GuideBuilder::build(scene, ui, content, *b.gm->LevelsParent, *b.gm->BusControlObjects[0],
                        b.gm->PausePanel.get());
    // Stays last because it works from the finished GameManager, including the empty herd objects
    // that buildTruck put on the truck.
    WorldBuilder::build(scene, *b.gm, content);
}

}  // namespace br
