/*
 * Assembles the garage of the main menu in an existing scene: a 3D room with the buses of the
 * fleet, and a canvas panel with the buttons, ratings and dialogs that go with it. The build step
 * creates room and panel, puts the controller on the panel, and lets the helpers store what they
 * make in the controller's fields. Data of the buses goes into parallel lists, so one index means
 * the same bus in all of them. Buttons reach the controller through bound calls, most of them by
 * sending their own object name. Room and panel are both left inactive and returned to the caller.
 */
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
// Added to the length of each bus, so longer ones wait further out: a 12 m bus gets its side
// points 42 m from the turntable.
constexpr float kOffstageMargin = 30;

// The name serves twice: as the scene object's name and as the argument BtnActions receives on a
// click. Renaming a button here therefore changes the action the controller is asked for. Callers
// pass string literals, so the pointer stays valid for as long as the button can be clicked.
Button& garageButton(UiFactory& ui, SceneObject* parent, Ref<VehicleSelectionController> garage,
                     const char* name, const char* caption, Vector2 at, Vector2 size, Color colour,
                     const char* sprite = "") {
    Button& b = ui.button(parent, name, caption, at, size, colour, sprite);
    b.onClick.add(bind(garage, &VehicleSelectionController::BtnActions, name));
    return b;
}

// Everything is created below the room, so switching the room off takes its light, cameras and
// buses with it. The controller must already exist, because its camera, confetti, waypoint and bus
// fields are filled in along the way.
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
    // The walls are 16 m high and placed at a height of 8, half of that, so they stand on the
    // floor at 0.
    SceneObject& wall = SceneKit::place(scene, &room, "BackWall", {0, 8, 16});
    SceneKit::mesh(wall, MeshKind::Box, {160, 16, 0.6f},
                   SceneKit::material("GarageWall", rgb(176, 120, 96), "brick"));
    SceneObject& side = SceneKit::place(scene, &room, "SideWall", {-42, 8, -8});
    SceneKit::mesh(side, MeshKind::Box, {0.6f, 16, 50},
                   SceneKit::material("GarageSideWall", rgb(150, 104, 84), "brick"));
    // The wall is 0.6 m thick around z = 16, so its near face lies at 15.7. The band covers 15.5
    // to 15.7 and so sits on the face instead of inside the wall.
    SceneObject& band = SceneKit::place(scene, &room, "WallBand", {0, 3.2f, 15.6f});
    SceneKit::mesh(band, MeshKind::Box, {160, 0.5f, 0.2f}, SceneKit::material("GarageBand", kAccent));
    // Turntable and rim are each placed at half their height, so both rest on the floor. The rim
    // is 0.8 m wider and its top is at 0.08 m against 0.12 m, which leaves a 0.4 m accent ring
    // showing around the turntable.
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
    // Looks a little left of the turntable, so the bus on it stands in the open part of the screen
    // right of the ratings card, on every screen shape.
    eye.transform().lookAt({kOnShow.x - 2.6f, 1.3f, kOnShow.z});
    // The controller gets the scene object and not the Camera component, so it can switch the
    // whole view on and off.
    garage.real_cam = &eye;

    SceneObject& close = SceneKit::place(scene, &room, "CelebrationCamera", {7, 2.2f, -8});
    // The same dark roof space over the walls as the showroom's own view, not an open sky.
    Camera& closeCamera = close.addComponent<Camera>();
    // One above the showroom camera's depth of 2, so the two do not tie if both are active.
    closeCamera.setDepth(3);
    closeCamera.setClearMode(CameraClearMode::SolidColor);
    // Copied from the showroom camera, so this has to come after that camera's background has been
    // set.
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
    // Plays once per start. At 2 m a second the pieces need 3 to 4.5 s to come down from 6 to 9 m.
    confetti.setLoop(false);
    confetti.setDuration(4.5f);
    garage.confetti = &confetti;

    SceneObject& points = scene.createObject("WayPoints", &room);
    SceneObject& buses = scene.createObject("ShowroomBuses", &room);
    const auto& fleet = content.fleet.buses;
    // Each pass appends exactly one entry to every per-bus list of the controller. Skipping a bus
    // in just one list would shift prices, names and ratings against the models. An empty fleet
    // leaves all the lists empty.
    for (size_t i = 0; i < fleet.size(); ++i) {
        const std::string n = std::to_string(i);
        // Both side points use the same distance, so a bus has as far to drive in as it has to
        // drive out.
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
        // The first bus starts on the turntable with its stop as target. The others wait inactive
        // at their Prev point without a target until one is given to them.
        moveTowards& mover = bus.addComponent<moveTowards>();
        // The field is called time but is given a speed in metres per second. At 16, the 42 m of a
        // 12 m bus would take about 2.6 s.
        mover.time = GarageBuilder::kDriveSpeed;
        if (i == 0) mover.target = &stop;
        bus.setActive(i == 0);
        garage.Trucks.push_back(&bus);

        // Ratings, price, video count and name are copied into the controller's lists in fleet
        // order, matching the index of Trucks.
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

// Lays out the card with the bus name and four rating bars, and hands the name text and the bars
// to the controller. The bars' fill amounts and the name are not set here. Children use the same
// screen coordinates as the card, not offsets from it.
void buildRatings(UiFactory& ui, SceneObject* kit, VehicleSelectionController& garage) {
    // The card holds its rows, so they move with it on any screen.
    Image& cardImage = ui.image(kit, "RatingsCard", {190, 382}, {300, 326}, kBand);
    cardImage.setAnchor(UiAnchor::Left);
    SceneObject* card = &cardImage.object();
    garage.busNameText = &ui.text(card, "BusName", "", {190, 508}, {280, 50}, 30, kAccent);
    const std::pair<const char*, Ref<FilledImage>*> rows[] = {
        {"SPEED", &garage.SpeedSlider},
        {"ACCELERATION", &garage.AccelerationSlider},
        {"PETROL", &garage.PetrolCapacitySlider},
        {"HANDLING", &garage.HandelingSlider},
    };
    // Labels land at 452, 390, 328 and 266, each with its bar 28 lower. The last bar is centred at
    // 238 and ends at 230, just above the card's lower edge at 219. A fifth row would fall below
    // the card.
    float y = 452;
    for (auto [label, bar] : rows) {
        UiText& text = ui.text(card, std::string(label) + "Label", label, {190, y}, {270, 28}, 20, kSoftText);
        text.setAlignment(TextAlignment::Left);
        ui.panel(card, std::string(label) + "Track", {190, y - 28}, {270, 16}, rgb(60, 70, 86));
        // Lies exactly on its track, so the track shows where the bar is not filled.
        FilledImage& fill = ui.filled(card, std::string(label) + "Bar", {190, y - 28}, {270, 16}, kGo);
        *bar = &fill;
        y -= 62;
    }
}

}  // namespace

// The controller is added before anything else is built, since the helpers and button bindings
// need it. The room is created without a parent while the panel hangs under the canvas, so hiding
// one does not hide the other.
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
    // Top bar: back to the menu and the balance where it is spent, all at the top left: the top
    // banner takes the top right. The cash video sits under the balance, clear of the banner too.
    ui.image(&kit, "TopBar", {640, 685}, {1280, 70}, kBand).setAnchor(UiAnchor::Stretch);
    // The anchor is a setting of the factory that holds for what is created next, until it is
    // changed again. It is put back to Auto after each group, so later elements do not inherit a
    // corner by accident.
    ui.setAnchor(UiAnchor::TopLeft);
    garageButton(ui, &kit, target, "backmm", "BACK", {70, 685}, {110, 52}, kGrey);
    ui.text(&kit, "Title", "GARAGE", {225, 685}, {170, 50}, 36, kText);
    ui.panel(&kit, "CashPill", {425, 685}, {210, 52}, rgb(0, 0, 0, 150));
    ui.image(&kit, "CashIcon", {345, 685}, {40, 40}, kAccent, "coin").setRaycastTarget(false);
    garage.TotalCash = &ui.text(&kit, "TotalCash", "0", {440, 685}, {150, 46}, 32, kAccent);
    // The video buttons are made directly by the factory because they call their own controller
    // methods instead of sending a name to BtnActions.
    Button& cashVideo =
        ui.button(&kit, MainMenuScene::kCashVideoButton, "+300 CASH", {425, 610}, {210, 56}, kGo);
    cashVideo.onClick.add(bind(target, &VehicleSelectionController::WatchVideo));
    ui.setAnchor(UiAnchor::Auto);

    buildRatings(ui, &kit, garage);

    ui.setAnchor(UiAnchor::Left);
    garage.prev =
        &garageButton(ui, &kit, target, "previous", "", {410, 340}, {90, 90}, kBlue, "left").object();
    ui.setAnchor(UiAnchor::Right);
    garage.next = &garageButton(ui, &kit, target, "next", "", {1205, 340}, {90, 90}, kBlue, "right").object();

    // The bus's lock, price and buttons keep their spacing, held to the bottom right.
    ui.setAnchor(UiAnchor::BottomRight);
    // Icon and caption are children of this image, so switching LockedImage shows or hides all
    // three together.
    Image& lockImage = ui.image(&kit, "LockedImage", {850, 495}, {140, 140}, rgb(0, 0, 0, 150));
    SceneObject& lock = lockImage.object();
    ui.image(&lock, "Icon", {850, 510}, {76, 76}, kAccent, "lock").setRaycastTarget(false);
    ui.text(&lock, "Text", "LOCKED", {850, 450}, {130, 30}, 22, kText);
    garage.LockedImage = &lock;

    Image& pill = ui.image(&kit, "PricePill", {850, 170}, {260, 56}, rgb(0, 0, 0, 160));
    ui.image(&pill.object(), "PriceIcon", {750, 170}, {40, 40}, kAccent, "coin").setRaycastTarget(false);
    garage.TruckCashText = &ui.text(&pill.object(), "TruckCashText", "", {865, 170}, {200, 50}, 34, kAccent);

    // BUY covers x 590 to 810 and the unlock button 860 to 1140, while SELECT covers 700 to 1000
    // and overlaps both. SELECT is thus an alternative to the other two and not a third button
    // beside them.
    Button& buy = garageButton(ui, &kit, target, "buy", "BUY", {700, 80}, {220, 80}, kGo);
    garage.BuyBtn = &buy.object();
    Button& unlock = ui.button(&kit, MainMenuScene::kUnlockVideoButton, "", {1000, 80}, {280, 80}, kBlue);
    // The button's own caption is empty; two texts inside it take its place, so the count can
    // change without touching the wording above it.
    ui.text(&unlock.object(), "Caption", "WATCH TO UNLOCK", {1000, 98}, {260, 30}, 22, kText);
    garage.Watchedvideo_text = &ui.text(&unlock.object(), "Count", "0/0", {1000, 62}, {260, 34}, 28, kAccent);
    unlock.onClick.add(bind(target, &VehicleSelectionController::WatchUnlockVideo));
    garage.watchvideoBtn = &unlock.object();
    garage.SelectBtn =
        &garageButton(ui, &kit, target, "select", "SELECT", {850, 80}, {300, 84}, kGo).object();
    ui.setAnchor(UiAnchor::Auto);

    // Raises the dialogs above the rest of the panel. The factory belongs to the caller, so the
    // order is set back to 0 once both dialogs are made.
    ui.setDrawOrder(10);
    const Modal broke = modal(ui, &panel, "NotEnoughCashPanel", "NOT ENOUGH CASH", {800, 380}, {560, 340});
    // The 300 is plain text here and in the button captions. Changing the reward means changing
    // these strings as well.
    ui.text(&broke.card, "Text", "Finish levels to earn cash, or watch a video for 300.", {800, 380},
            {480, 80}, 26, kSoftText);
    // Sends "back", which is distinct from the "backmm" of the top bar, so the controller can tell
    // closing the dialog from leaving the garage.
    garageButton(ui, &broke.card, target, "back", "OK", {690, 270}, {170, 66}, kGrey);
    Button& brokeVideo = ui.button(&broke.card, "WatchVideoForCash", "+300 CASH", {890, 270}, {200, 66}, kGo);
    brokeVideo.onClick.add(bind(target, &VehicleSelectionController::WatchVideo));
    broke.root.setActive(false);
    garage.NotEnoughCashPanel = &broke.root;

    // The price text stays empty here and is handed to the controller to fill. Contents hang on
    // the card, while the controller gets the root, which hides the whole dialog.
    const Modal sure = modal(ui, &panel, "AreSurePanel", "BUY THIS BUS?", {800, 380}, {520, 300});
    garage.AreSurePriceText = &ui.text(&sure.card, "Text", "", {800, 385}, {460, 40}, 26, kSoftText);
    garageButton(ui, &sure.card, target, "yes", "YES", {700, 300}, {170, 66}, kGo);
    garageButton(ui, &sure.card, target, "no", "NO", {900, 300}, {170, 66}, kStop);
    sure.root.setActive(false);
    garage.AreSurePanel = &sure.root;
    ui.setDrawOrder(0);

    // Switched off last, after all wiring is done, so the garage stays hidden until someone
    // activates both objects.
    room.setActive(false);
    panel.setActive(false);
    built.panel = &panel;
    built.showroom = &room;
    built.controller = &garage;
    return built;
}

}  // namespace br
