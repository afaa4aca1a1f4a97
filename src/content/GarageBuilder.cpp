#include "content/GarageBuilder.h"

#include <string>

#include "content/BusBuilder.h"
#include "content/GameContent.h"
#include "content/MainMenuScene.h"
#include "content/MenuStyle.h"
#include "content/UiFactory.h"
#include "menus/VehicleSelectionController.h"
#include "platform/core/Bind.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/CinematicCamera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/FilledImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiText.h"
#include "world/moveTowards.h"

namespace br {
namespace {

using SceneKit::rgb;
using namespace MenuStyle;

// Where the showroom buses stop in view, and how far off to either side they come from and go to.
constexpr Vector3 kOnShow{0, 0, 0};
constexpr float kOffstageMargin = 30;

Button& garageButton(UiFactory& ui, SceneObject* parent, Ref<VehicleSelectionController> garage,
                     const char* name, const char* caption, Vector2 at, Vector2 size, Color colour,
                     const char* sprite = "") {
    Button& b = ui.button(parent, name, caption, at, size, colour, sprite);
    b.onClick.add(bind(garage, &VehicleSelectionController::BtnActions, name));
    return b;
}

void buildShowroom(Scene& scene, SceneObject& room, VehicleSelectionController& garage,
                   const GameContent& content) {
    SceneObject& sun = SceneKit::place(scene, &room, "ShowroomLight", {0, 30, 0});
    sun.transform().setEulerAngles({50, -35, 0});
    Light& light = sun.addComponent<Light>();
    light.setColor(rgb(255, 244, 226));
    light.setIntensity(1.15f);

    SceneObject& floor = SceneKit::place(scene, &room, "Floor", {0, 0, 10});
    SceneKit::mesh(floor, MeshKind::Plane, {160, 1, 70},
                   SceneKit::material("GarageFloor", rgb(132, 136, 142), "concrete"));
    SceneObject& wall = SceneKit::place(scene, &room, "BackWall", {0, 8, 16});
    SceneKit::mesh(wall, MeshKind::Box, {160, 16, 0.6f},
                   SceneKit::material("GarageWall", rgb(176, 120, 96), "brick"));
    SceneObject& side = SceneKit::place(scene, &room, "SideWall", {-42, 8, -8});
    SceneKit::mesh(side, MeshKind::Box, {0.6f, 16, 50},
                   SceneKit::material("GarageSideWall", rgb(150, 104, 84), "brick"));
    SceneObject& band = SceneKit::place(scene, &room, "WallBand", {0, 3.2f, 15.6f});
    SceneKit::mesh(band, MeshKind::Box, {160, 0.5f, 0.2f}, SceneKit::material("GarageBand", kAccent));
    SceneObject& table = SceneKit::place(scene, &room, "Turntable", {kOnShow.x, 0.06f, kOnShow.z});
    SceneKit::mesh(table, MeshKind::Cylinder, {15, 0.12f, 15},
                   SceneKit::material("Turntable", rgb(52, 58, 68)));
    SceneObject& rim = SceneKit::place(scene, &room, "TurntableRim", {kOnShow.x, 0.04f, kOnShow.z});
    SceneKit::mesh(rim, MeshKind::Cylinder, {15.8f, 0.08f, 15.8f},
                   SceneKit::material("TurntableRim", kAccent));

    SceneObject& eye = SceneKit::place(scene, &room, "ShowroomCamera", {9, 3.8f, -12.5f});
    Camera& camera = eye.addComponent<Camera>();
    camera.setDepth(2);
    camera.setClearMode(CameraClearMode::SolidColor);
    camera.setBackgroundColor(rgb(34, 40, 52));
    eye.transform().lookAt({-2.6f, 1.3f, 0});
    garage.real_cam = &eye;

    SceneObject& close = SceneKit::place(scene, &room, "CelebrationCamera", {7, 2.2f, -8});
    // The same dark roof space over the walls as the showroom's own view, not an open sky.
    Camera& closeCamera = close.addComponent<Camera>();
    closeCamera.setDepth(3);
    closeCamera.setClearMode(CameraClearMode::SolidColor);
    closeCamera.setBackgroundColor(camera.backgroundColor());
    close.addComponent<CinematicCamera>();
    close.transform().lookAt({0, 1.8f, 0});
    close.setActive(false);
    garage.cinematic_cam = &close;

    // Confetti starts 6 to 9 m above its emitter and falls 2 m a second: from the floor it rains
    // through the celebration camera's view until it reaches the floor again.
    SceneObject& burst = SceneKit::place(scene, &room, "Confetti", kOnShow);
    ParticleSystem& confetti = burst.addComponent<ParticleSystem>();
    confetti.setEmissionKind("confetti");
    confetti.setLoop(false);
    confetti.setDuration(4.5f);
    garage.confetti = &confetti;

    SceneObject& points = scene.createObject("WayPoints", &room);
    SceneObject& buses = scene.createObject("ShowroomBuses", &room);
    const auto& fleet = content.fleet.buses;
    for (size_t i = 0; i < fleet.size(); ++i) {
        const std::string n = std::to_string(i);
        const float off = kOffstageMargin + fleet[i].tuning.lengthM;
        SceneObject& from = SceneKit::place(scene, &points, "Prev" + n, kOnShow - Vector3{off, 0, 0});
        SceneObject& stop = SceneKit::place(scene, &points, "Current" + n, kOnShow);
        SceneObject& to = SceneKit::place(scene, &points, "Next" + n, kOnShow + Vector3{off, 0, 0});
        garage.prevTarget.push_back(&from);
        garage.currentTarget.push_back(&stop);
        garage.nextTarget.push_back(&to);

        // Facing +X, the way the buses drive through the showroom.
        SceneObject& bus = SceneKit::place(scene, &buses, "ShowroomBus" + n,
                                           i == 0 ? kOnShow : from.transform().position(), 90);
        BusBuilder::body(scene, &bus, static_cast<int>(i), fleet[i]);
        moveTowards& mover = bus.addComponent<moveTowards>();
        mover.time = GarageBuilder::kDriveSpeed;
        if (i == 0) mover.target = &stop;
        bus.setActive(i == 0);
        garage.Trucks.push_back(&bus);

        const BusRatings& r = fleet[i].ratings;
        garage.Speed.push_back(r.speed);
        garage.Acceleration.push_back(r.acceleration);
        garage.PetrolCapacity.push_back(r.petrolCapacity);
        garage.Handeling.push_back(r.handling);
        garage.CashToBuy.push_back(fleet[i].price);
        garage.watchvideocount.push_back(fleet[i].videosToUnlock);
        garage.busNames.push_back(fleet[i].name);
    }
}

void buildRatings(UiFactory& ui, SceneObject* kit, VehicleSelectionController& garage) {
    ui.panel(kit, "RatingsCard", {225, 382}, {370, 326}, kBand);
    garage.busNameText = &ui.text(kit, "BusName", "", {225, 508}, {340, 50}, 34, kAccent);
    const std::pair<const char*, Ref<FilledImage>*> rows[] = {
        {"SPEED", &garage.SpeedSlider},
        {"ACCELERATION", &garage.AccelerationSlider},
        {"PETROL", &garage.PetrolCapacitySlider},
        {"HANDLING", &garage.HandelingSlider},
    };
    float y = 452;
    for (auto [label, bar] : rows) {
        UiText& text = ui.text(kit, std::string(label) + "Label", label, {225, y}, {330, 28}, 20, kSoftText);
        text.setAlignment(TextAlignment::Left);
        ui.panel(kit, std::string(label) + "Track", {225, y - 28}, {330, 16}, rgb(60, 70, 86));
        FilledImage& fill = ui.filled(kit, std::string(label) + "Bar", {225, y - 28}, {330, 16}, kGo);
        *bar = &fill;
        y -= 62;
    }
}

}  // namespace

GarageBuilder::Built GarageBuilder::build(Scene& scene, UiFactory& ui, SceneObject* canvas,
                                          const GameContent& content) {
    Built built;
    SceneObject& room = scene.createObject(MainMenuScene::kShowroom);
    SceneObject& panel = ui.group(canvas, MainMenuScene::kGaragePanel);
    VehicleSelectionController& garage = panel.addComponent<VehicleSelectionController>();
    Ref<VehicleSelectionController> target(&garage);
    buildShowroom(scene, room, garage, content);

    SceneObject& kit = ui.group(&panel, "ui_kit");
    garage.ui_kit = &kit;
    // Top bar: back to the menu, the balance where it is spent, and the cash video.
    ui.panel(&kit, "TopBar", {640, 685}, {1280, 70}, kBand);
    garageButton(ui, &kit, target, "backmm", "BACK", {70, 685}, {110, 52}, kGrey);
    ui.text(&kit, "Title", "GARAGE", {235, 685}, {200, 50}, 36, kText);
    ui.panel(&kit, "CashPill", {600, 685}, {230, 52}, rgb(0, 0, 0, 150));
    ui.image(&kit, "CashIcon", {515, 685}, {40, 40}, kAccent, "coin").setRaycastTarget(false);
    garage.TotalCash = &ui.text(&kit, "TotalCash", "0", {615, 685}, {160, 46}, 32, kAccent);
    Button& cashVideo =
        ui.button(&kit, MainMenuScene::kCashVideoButton, "+300 CASH", {820, 685}, {170, 52}, kGo);
    cashVideo.onClick.add(bind(target, &VehicleSelectionController::WatchVideo));

    buildRatings(ui, &kit, garage);

    garage.prev =
        &garageButton(ui, &kit, target, "previous", "", {490, 340}, {90, 90}, kBlue, "left").object();
    garage.next = &garageButton(ui, &kit, target, "next", "", {1205, 340}, {90, 90}, kBlue, "right").object();

    SceneObject& lock = ui.panel(&kit, "LockedImage", {850, 520}, {150, 150}, rgb(0, 0, 0, 150));
    ui.image(&lock, "Icon", {850, 535}, {80, 80}, kAccent, "lock").setRaycastTarget(false);
    ui.text(&lock, "Text", "LOCKED", {850, 470}, {140, 30}, 22, kText);
    garage.LockedImage = &lock;

    ui.panel(&kit, "PricePill", {850, 170}, {260, 56}, rgb(0, 0, 0, 160));
    ui.image(&kit, "PriceIcon", {750, 170}, {40, 40}, kAccent, "coin").setRaycastTarget(false);
    garage.TruckCashText = &ui.text(&kit, "TruckCashText", "", {865, 170}, {200, 50}, 34, kAccent);

    Button& buy = ui.button(&kit, "buy", "BUY", {720, 80}, {220, 80}, kGo);
    buy.onClick.add(bind(target, &VehicleSelectionController::BuyAndCelebrate));
    garage.BuyBtn = &buy.object();
    Button& unlock = ui.button(&kit, MainMenuScene::kUnlockVideoButton, "", {990, 80}, {280, 80}, kBlue);
    ui.text(&unlock.object(), "Caption", "WATCH TO UNLOCK", {990, 98}, {260, 30}, 22, kText);
    garage.Watchedvideo_text = &ui.text(&unlock.object(), "Count", "0/0", {990, 62}, {260, 34}, 28, kAccent);
    unlock.onClick.add(bind(target, &VehicleSelectionController::WatchUnlockVideo));
    garage.watchvideoBtn = &unlock.object();
    garage.SelectBtn =
        &garageButton(ui, &kit, target, "select", "SELECT", {850, 80}, {300, 84}, kGo).object();

    ui.setDrawOrder(10);
    SceneObject& broke = modal(ui, &panel, "NotEnoughCashPanel", "NOT ENOUGH CASH", {800, 380}, {560, 340});
    ui.text(&broke, "Text", "Finish levels to earn cash, or watch a video for 300.", {800, 380}, {480, 80},
            26, kSoftText);
    garageButton(ui, &broke, target, "back", "OK", {690, 270}, {170, 66}, kGrey);
    Button& brokeVideo = ui.button(&broke, "WatchVideoForCash", "+300 CASH", {890, 270}, {200, 66}, kGo);
    brokeVideo.onClick.add(bind(target, &VehicleSelectionController::WatchVideo));
    broke.setActive(false);
    garage.NotEnoughCashPanel = &broke;

    SceneObject& sure = modal(ui, &panel, "AreSurePanel", "BUY THIS BUS?", {800, 380}, {520, 300});
    garageButton(ui, &sure, target, "yes", "YES", {700, 300}, {170, 66}, kGo);
    garageButton(ui, &sure, target, "no", "NO", {900, 300}, {170, 66}, kStop);
    sure.setActive(false);
    garage.AreSurePanel = &sure;
    ui.setDrawOrder(0);

    room.setActive(false);
    panel.setActive(false);
    built.panel = &panel;
    built.showroom = &room;
    built.controller = &garage;
    return built;
}

}  // namespace br
