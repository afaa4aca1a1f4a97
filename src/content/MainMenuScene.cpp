/*
 * Assembles the main menu's object tree in a scene, from the 3D street behind it to the screens
 * drawn over it. A small context struct passes through a chain of build functions: the first
 * creates the controller, and the later ones create panels, bind their buttons to controller
 * methods and store pointers to the panels on the controller. The controller and the canvas must
 * exist before the panel builders run, because those use both without a null check. The UI factory
 * is shared too, so a function that changes its draw order or anchor puts it back before the next
 * one runs.
 */
#include "content/MainMenuScene.h"

#include <string>

#include "content/AdsSetup.h"
#include "content/BusBuilder.h"
#include "content/GameContent.h"
#include "content/GarageBuilder.h"
#include "content/MenuStyle.h"
#include "content/SettingsPanelBuilder.h"
#include "content/UiFactory.h"
#include "gameplay/LevelRules.h"
#include "menus/LevelSelectionController.h"
#include "menus/LoadingBarFill.h"
#include "menus/MainMenuController.h"
#include "menus/PanelSoundCheck.h"
#include "menus/SceneLoader.h"
#include "menus/SettingsPanelController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Bind.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Button.h"
#include "platform/ui/FilledImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiText.h"

namespace br {
namespace {

using SceneKit::rgb;
using namespace MenuStyle;

// Working state of one build() call, passed by reference. canvas and menu start null:
// buildController sets menu, and build() sets canvas before the first panel is made. The three
// references must outlive the struct, which holds because build() keeps it on its own stack.
struct Build {
    Scene& scene;
    const GameContent& content;
    UiFactory& ui;
    SceneObject* canvas = nullptr;
    MainMenuController* menu = nullptr;
};

// A menu button that passes its own name to the main menu's dispatcher.
Button& menuButton(Build& b, SceneObject* parent, const char* name, const char* caption, Vector2 at,
                   Vector2 size, Color colour, const char* sprite = "") {
    // One string serves as both the object's name and the action sent to BtnAction, so renaming a
    // button here also changes the action the controller receives.
    Button& button = b.ui.button(parent, name, caption, at, size, colour, sprite);
    Ref<MainMenuController> menu(b.menu);
    button.onClick.add(bind(menu, &MainMenuController::BtnAction, name));
    return button;
}

// A round icon button with its label underneath.
Button& iconButton(Build& b, SceneObject* parent, const char* name, const char* label, const char* sprite,
                   Vector2 at, Color colour) {
    // No click handler is attached here; the caller adds one to the returned button. The label is
    // centred 62 below the icon: the icon reaches 42 down and the label's upper edge is at 48,
    // which leaves a gap of 6.
    Button& button = b.ui.button(parent, name, "", at, {84, 84}, colour, sprite);
    b.ui.text(parent, std::string(name) + "Label", label, {at.x, at.y - 62}, {120, 28}, 20, kSoftText);
    return button;
}

// Has to run before any panel builder, since they bind their buttons to b.menu and store their
// panels on it.
void buildController(Build& b) {
    SceneObject& root = b.scene.createObject(MainMenuScene::kController);
    b.menu = &root.addComponent<MainMenuController>();
    // Source 0 plays the menu music, source 1 the one-shot button sounds.
    AudioSource& music = root.addComponent<AudioSource>();
    music.setClip(AudioClip::make("menu-music", 32));
    music.setLoop(true);
    // Added second so that it becomes source 1. Swapping the two would give the looping music clip
    // to the source meant for one-shot sounds.
    root.addComponent<AudioSource>();
    b.menu->clickSound = AudioClip::make("click", 0.08f);
    b.menu->shutterClip = AudioClip::make("shutter", 0.35f);
    b.menu->privacyPolicyUrl = b.content.ads.privacyPolicyUrl;
    b.menu->rateUrl = b.content.ads.rateUrl;
    b.menu->developerPageUrl = b.content.ads.developerPageUrl;
}

// A street with a bus at its stop, seen behind the main panel while the showroom is away.
void buildBackdrop(Build& b) {
    Scene& scene = b.scene;
    SceneObject& street = SceneKit::place(scene, nullptr, "MenuBackdrop", {0, 0, -600});
    SceneObject& sun = SceneKit::place(scene, &street, "Sun", {0, 50, 0});
    sun.transform().setEulerAngles({45, 40, 0});
    sun.addComponent<Light>().setIntensity(1.1f);
    SceneObject& ground = SceneKit::place(scene, &street, "Ground", {0, 0, 0});
    SceneKit::mesh(ground, MeshKind::Plane, {400, 1, 400},
                   SceneKit::material("MenuGrass", rgb(112, 160, 80), "grass"));
    // Raised 0.02 above the ground plane, because two planes at the same height would flicker
    // through each other. The turn of 90 lays the 400-long side along x, so the road's 12 units of
    // width run from z = -6 to 6, and the pavement (centre 9, depth 6) begins right at its edge.
    SceneObject& road = SceneKit::place(scene, &street, "Road", {0, 0.02f, 0}, 90);
    SceneKit::mesh(road, MeshKind::Plane, {12, 1, 400},
                   SceneKit::material("MenuRoad", rgb(90, 92, 96), "road"));
    SceneObject& pavement = SceneKit::place(scene, &street, "Pavement", {0, 0.08f, 9});
    SceneKit::mesh(pavement, MeshKind::Box, {400, 0.16f, 6},
                   SceneKit::material("MenuPavement", rgb(180, 176, 168), "concrete"));
    SceneObject& shelter = SceneKit::place(scene, &street, "Shelter", {6, 0.16f, 10});
    SceneKit::named(shelter, "shelter", SceneKit::material("MenuShelter", rgb(60, 120, 190)),
                    {4, 2.8f, 1.8f});
    // Houses stand 16 apart, at x = -40, -24, -8, 8, 24 and 40, with a tree 8 further along,
    // midway to the next house. The remainders cycle three building models and two tree models;
    // house heights repeat as 8, 12, 16.
    for (int i = 0; i < 6; ++i) {
        const float x = -40.0f + static_cast<float>(i) * 16;
        SceneObject& house = SceneKit::place(scene, &street, "House" + std::to_string(i), {x, 0, 24});
        SceneKit::named(house, "building" + std::to_string(i % 3),
                        SceneKit::material("MenuHouse", rgb(200, 170, 140)),
                        {10, 8.0f + static_cast<float>(i % 3) * 4, 8});
        SceneObject& tree = SceneKit::place(scene, &street, "Tree" + std::to_string(i), {x + 8, 0, 15});
        SceneKit::named(tree, "tree" + std::to_string(i % 2),
                        SceneKit::material("MenuTree", rgb(70, 140, 70)), {3, 6, 3});
    }
    // front() on an empty list is undefined behaviour, so with no buses in the content the street
    // is simply built without one.
    if (!b.content.fleet.buses.empty()) {
        SceneObject& bus = SceneKit::place(scene, &street, "Bus", {2, 0, 3.5f}, 90);
        BusBuilder::body(scene, &bus, 0, b.content.fleet.buses.front());
    }
    SceneObject& eye = SceneKit::place(scene, &street, "MenuCamera", {14, 3.5f, -14});
    eye.addComponent<Camera>().setDepth(0);
    // lookAt takes a world position while the offset is relative to the street, hence the sum: {0,
    // 0, -600} + {-4, 2.5, 4} gives {-4, 2.5, -596}. Moving the street therefore keeps the view
    // framed.
    eye.transform().lookAt(street.transform().position() + Vector3{-4, 2.5f, 4});
}

void buildMainPanel(Build& b) {
    UiFactory& ui = b.ui;
    SceneObject& panel = ui.group(b.canvas, MainMenuScene::kMainPanel);
    // The band holds the whole menu, so its parts keep their spacing on every screen shape.
    Image& bandImage = ui.image(&panel, "Band", {280, 360}, {520, 680}, kBand);
    bandImage.setAnchor(UiAnchor::Left);
    // Children of the band are still placed in the coordinates of the whole 1280 x 720 layout, not
    // relative to the band. It spans x 20 to 540 and y 20 to 700, and the parts below must stay
    // inside that.
    SceneObject* band = &bandImage.object();
    ui.text(band, "Title", "BUSRIDE", {280, 610}, {500, 110}, 96, kAccent);
    ui.text(band, "Tagline", "CITY ROUTES  -  DESERT ROADS", {280, 535}, {500, 36}, 22, kSoftText);
    menuButton(b, band, "play", "PLAY", {280, 405}, {380, 110}, kGo);
    Ref<MainMenuController> menu(b.menu);
    // Icon buttons come without a handler, so each is wired here. "setting" and "exit" go through
    // the string dispatcher, while the rate and more buttons call their own controller methods.
    iconButton(b, band, "setting", "SETTINGS", "gear", {100, 225}, kBlue)
        .onClick.add(bind(menu, &MainMenuController::BtnAction, "setting"));
    iconButton(b, band, MainMenuScene::kRateButton, "RATE US", "star", {220, 225}, kBlue)
        .onClick.add(bind(menu, &MainMenuController::RateUs));
    iconButton(b, band, MainMenuScene::kMoreButton, "MORE", "bus", {340, 225}, kBlue)
        .onClick.add(bind(menu, &MainMenuController::MoreApp));
    iconButton(b, band, "exit", "EXIT", "close", {460, 225}, kStop)
        .onClick.add(bind(menu, &MainMenuController::BtnAction, "exit"));
    menuButton(b, band, "privacy", "PRIVACY POLICY", {280, 70}, {260, 48}, kGrey);
    panel.setActive(false);
    b.menu->MainMenuPanel = &panel;
}

void buildSettingsAndExit(Build& b) {
    UiFactory& ui = b.ui;
    // Draw orders layer the screens: 0 for the ordinary panels, 10 here, 30 for the loading
    // screen, 40 for the covers. The reset to 0 at the end matters because the factory is shared,
    // and widgets made later would otherwise inherit this layer.
    ui.setDrawOrder(10);
    // The menu's own controller keeps the three switches (it starts and stops the menu music).
    SettingsPanelBuilder::Built settings = SettingsPanelBuilder::build(b.scene, ui, b.canvas, 10);
    settings.controller.storesSwitches = false;
    Ref<MainMenuController> menu(b.menu);
    settings.sound.onValueChanged.add(bind(menu, &MainMenuController::SoundToggler));
    settings.music.onValueChanged.add(bind(menu, &MainMenuController::MusicToggler));
    settings.vibration.onValueChanged.add(bind(menu, &MainMenuController::VibrationToggler));
    settings.back.onClick.add(bind(menu, &MainMenuController::BtnAction, "back"));
    b.menu->SettingPanel = &settings.root;
    b.menu->SoundToggle = &settings.sound;
    b.menu->MusicToggle = &settings.music;
    b.menu->VibrationToggle = &settings.vibration;
    b.menu->VibrationRow = &settings.vibrationRow;

    // Cards stand right of the middle: the rectangle banner these panels may bring up sits bottom-left.
    const Modal exitCard =
        modal(ui, b.canvas, MainMenuScene::kExitPanel, "QUIT THE GAME?", {780, 380}, {520, 300});
    SceneObject& exit = exitCard.root;
    ui.text(&exitCard.card, "Text", "Your progress is saved.", {780, 380}, {460, 40}, 26, kSoftText);
    // "yes" and "no" reach BtnAction as plain names, without saying which panel they came from, so
    // another panel reusing these names would trigger the same actions.
    menuButton(b, &exitCard.card, "yes", "YES", {680, 290}, {170, 66}, kStop);
    menuButton(b, &exitCard.card, "no", "NO", {880, 290}, {170, 66}, kGo);
    exit.setActive(false);
    b.menu->ExitPanel = &exit;
    ui.setDrawOrder(0);
}

// Five columns of level tiles fit the narrowest screen (960 units at 4:3); the grid keeps its
// place in the middle of the safe area on wider ones.
constexpr int kLevelColumns = 5;
// Distance between column centres. Five columns take 5 * 188 = 940 units, just inside the 960
// available, and tiles 172 wide leave 16 between neighbours. A wider step or a sixth column would
// no longer fit the narrowest screen.
constexpr float kTileStep = 188;
constexpr Vector2 kTileSize{172, 200};

// Builds one tile per level, each holding an open button and a lock over it. Both are left active:
// which levels are open is not decided here. The Levels and LevelsLock lists grow together, so
// entry i of either belongs to level i + 1, and that pairing must be kept.
void buildLevelSelection(Build& b) {
    UiFactory& ui = b.ui;
    SceneObject& panel = ui.group(b.canvas, MainMenuScene::kLevelPanel);
    ui.panel(&panel, "Backdrop", {640, 360}, {1280, 720}, kBackdrop);
    LevelSelectionController& levels = panel.addComponent<LevelSelectionController>();
    // The panel's own jingle, played each time it opens while music is on.
    AudioSource& jingle = panel.addComponent<AudioSource>();
    jingle.setClip(AudioClip::make("jingle-levels", 1.2f));
    panel.addComponent<PanelSoundCheck>();

    ui.image(&panel, "TopBar", {640, 685}, {1280, 70}, kBand).setAnchor(UiAnchor::Stretch);
    // BACK and the title stay at the top left, clear of the top-right banner on every screen.
    ui.setAnchor(UiAnchor::TopLeft);
    menuButton(b, &panel, "back", "BACK", {70, 685}, {110, 52}, kGrey);
    ui.text(&panel, "Title", "SELECT LEVEL", {320, 685}, {320, 50}, 38, kText);
    // Back to automatic anchoring, or the widgets made after this would also stick to the top
    // left.
    ui.setAnchor(UiAnchor::Auto);

    // Fully transparent: it exists only to carry the Center anchor for the tiles as a group. Its
    // raycast target is switched off so that it takes no presses itself.
    Image& gridImage = ui.image(&panel, "Levels", {640, 340}, {kLevelColumns * kTileStep, 500}, {0, 0, 0, 0});
    gridImage.setAnchor(UiAnchor::Center);
    gridImage.setRaycastTarget(false);
    SceneObject* grid = &gridImage.object();

    Ref<LevelSelectionController> target(&levels);
    const int count = static_cast<int>(b.content.levels.size());
    for (int i = 0; i < count; ++i) {
        const int number = i + 1;
        // Integer division and remainder turn the index into a row and a column counted from the
        // middle one. Level 1 (i = 0) gets column -2, so x = 640 - 376 = 264 and y = 460; level 8
        // (i = 7) gets column 0 in the second row, so x = 640 and y = 220. An eleventh level would
        // open a third row at y = -20, below the 720-unit layout.
        const Vector2 at{640 + static_cast<float>(i % kLevelColumns - kLevelColumns / 2) * kTileStep,
                         460.0f - static_cast<float>(i / kLevelColumns) * 240};
        SceneObject& tile = ui.group(grid, "Tile" + std::to_string(number));
        Button& button = ui.button(&tile, MainMenuScene::kLevelButtonPrefix + std::to_string(number), "", at,
                                   kTileSize, kBlue);
        ui.text(&button.object(), "Number", std::to_string(number), {at.x, at.y + 10}, {150, 90}, 96, kText);
        const LevelData& level = b.content.levels[static_cast<size_t>(i)];
        const bool truck = isTruckLevel(number);
        ui.text(&button.object(), "Kind", truck ? "ANIMAL TRUCK" : "BUS ROUTE", {at.x, at.y - 70}, {164, 28},
                18, kAccent);
        // Icons for the animal truck (left) and weather on the way (right), on the open tile and
        // on its lock alike, so the player sees what a level holds before opening it.
        const bool weather = !level.weather.empty() || levelRules(number).sandstorm;
        // Captures this iteration's locals by reference, so it must only be called inside the loop
        // body. `up` and `out` are offsets from the tile's centre: the open tile has room at its
        // top (76, 58), while on the lock the icons sit beside the 80-wide padlock, where 62 keeps
        // their inner edge at 42, just past its edge at 40.
        auto icons = [&](SceneObject* on, float up, float out) {
            if (truck)
                ui.image(on, MainMenuScene::kTruckIcon, {at.x - out, at.y + up}, {40, 40}, kText, "truck")
                    .setRaycastTarget(false);
            if (weather)
                ui.image(on, MainMenuScene::kWeatherIcon, {at.x + out, at.y + up}, {40, 40}, kText, "weather")
                    .setRaycastTarget(false);
        };
        icons(&button.object(), 76, 58);
        button.onClick.add(bind(target, &LevelSelectionController::SelectLevel, number));
        levels.Levels.push_back(&button);

        // The lock covers the level's button and takes its presses (a tap says how to open it); its
        // own button opens it by video.
        Button& lock = ui.button(&tile, MainMenuScene::kLockPrefix + std::to_string(number), "", at,
                                 kTileSize, rgb(14, 22, 36));
        lock.onClick.add(bind(target, &LevelSelectionController::LockedLevelTapped, number));
        ui.text(&lock.object(), "Caption", "LEVEL " + std::to_string(number), {at.x, at.y + 76}, {150, 30},
                22, kSoftText);
        ui.image(&lock.object(), "Icon", {at.x, at.y + 16}, {80, 80}, kAccent, "lock")
            .setRaycastTarget(false);
        icons(&lock.object(), 16, 62);
        Button& video = ui.button(&lock.object(), MainMenuScene::kLockVideoPrefix + std::to_string(number),
                                  "WATCH AD", {at.x, at.y - 62}, {150, 52}, kGo);
        // Takes the zero-based index i, unlike SelectLevel and LockedLevelTapped, which take the
        // level number. For level 3 this passes 2 and the other two receive 3.
        video.onClick.add(bind(target, &LevelSelectionController::WatchLevelVideo, i));
        levels.LevelsLock.push_back(&lock.object());
    }
    SceneObject& hand = ui.group(grid, "HandAnim");
    // The same x as the tile of level 1: 640 - 2 * 188 = 264. The arrow at y = 590 spans 565 to
    // 615, between the tile's top edge at 560 and the top bar's lower edge at 650.
    const float firstColumn = 640 - (kLevelColumns / 2) * kTileStep;
    ui.image(&hand, "Arrow", {firstColumn, 590}, {50, 50}, kAccent, "down").setRaycastTarget(false);
    ui.text(&hand, "Text", "START HERE", {firstColumn + 130, 590}, {180, 30}, 22, kAccent);
    hand.setActive(false);
    levels.HandAnim = &hand;

    panel.setActive(false);
    b.menu->LevelSelectionPanel = &panel;
}

void buildLoadingScreen(Build& b) {
    UiFactory& ui = b.ui;
    ui.setDrawOrder(30);
    SceneObject& screen =
        ui.panel(b.canvas, MainMenuScene::kLoadingScreen, {640, 360}, {1280, 720}, kBackdrop);
    SceneLoader& loader = screen.addComponent<SceneLoader>();
    ui.image(&screen, "Bus", {640, 540}, {300, 170}, kAccent, "bus").setRaycastTarget(false);
    loader.loadingText =
        &ui.text(&screen, "LoadingText", "LOADING...", {640, 410}, {500, 50}, 40, kText).object();
    SceneObject& bar = ui.group(&screen, "Bar");
    ui.panel(&bar, "Track", {640, 350}, {520, 26}, rgb(50, 60, 78));
    FilledImage& fill = ui.filled(&bar, "Fill", {640, 350}, {520, 26}, kGo);
    fill.setFillAmount(0);
    // The fill image is shared: this component and the loader below both point at the same one,
    // which starts empty.
    bar.addComponent<LoadingBarFill>().bar = &fill;
    loader.bar = &bar;
    loader.fillImageBar = &fill;
    // Low on the right, clear of the bottom-left corner where the rectangle banner of this screen
    // shows, on every screen shape.
    UiText& tip = ui.text(&screen, "Tip", "TIP: park inside the marked zone, facing the arrow", {1000, 250},
                          {480, 70}, 24, kSoftText);
    tip.setAnchor(UiAnchor::Right);
    // Overlaps the loading text and the bar (it spans y 342 to 438), so it starts hidden. The
    // loader gets pointers to the text, the bar and this button, and showing them together would
    // draw one over the other.
    Button& tap =
        ui.button(&screen, MainMenuScene::kTapButton, "TAP TO CONTINUE", {640, 390}, {460, 96}, kGo);
    Ref<SceneLoader> target(&loader);
    tap.onClick.add(bind(target, &SceneLoader::TabToContinue));
    tap.object().setActive(false);
    loader.tapToContinueBtn = &tap.object();
    screen.setActive(false);
    b.menu->loadingImg = &screen;
    ui.setDrawOrder(0);
}

// Full-screen covers on the highest draw order used here, 40, so they hide even the loading screen
// at 30. The black image starts inactive; the splash is left in the state its builder returns it
// in.
void buildCovers(Build& b) {
    UiFactory& ui = b.ui;
    ui.setDrawOrder(40);
    b.menu->Splash = &MenuStyle::splash(ui, b.canvas, "Splash");
    SceneObject& black = ui.panel(b.canvas, "BlackImage", {640, 360}, {1280, 720}, rgb(0, 0, 0));
    black.setActive(false);
    b.menu->blackImg = &black;
    ui.setDrawOrder(0);
}

}  // namespace

// The UiFactory and the Build struct last only for this call. What remains is the scene's objects
// and the pointers stored on the controller, so a handler added in a builder must bind a Ref to a
// component, as the existing ones do, and not capture the struct.
void MainMenuScene::build(Scene& scene, const GameContent& content) {
    AdsSetup::ensure(scene, content.ads);
    UiFactory ui(scene);
    Build b{scene, content, ui};
    buildController(b);
    buildBackdrop(b);
    b.canvas = &scene.createObject("Canvas");
    buildMainPanel(b);
    // The garage creates its own 2D panel and 3D showroom and knows nothing of this struct, so its
    // two roots are handed to the controller here. It needs the canvas, which is why it comes
    // after that is created.
    GarageBuilder::Built garage = GarageBuilder::build(scene, ui, b.canvas, content);
    b.menu->VehicleSelectionPanel = garage.panel;
    b.menu->VehicleSelection3D = garage.showroom;
    buildLevelSelection(b);
    buildSettingsAndExit(b);
    buildLoadingScreen(b);
    buildCovers(b);
}

}  // namespace br
