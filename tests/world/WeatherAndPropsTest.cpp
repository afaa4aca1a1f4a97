/*
 * These tests load a gameplay scene and drive its weather controls, and run small standalone
 * scenes for the props. The weather tests go through the fixture's start(), which must run before
 * anything touches gm or weather. From there a test calls the controller directly, raises a
 * button's click, or moves the bus into a zone, and then reads back which scene objects are active
 * and what the ambient colour is. The prop tests each build their own Engine, advance it by a
 * known time and compare positions, offsets or angles with rate times time.
 */
#include <gtest/gtest.h>

#include "content/WorldBuilder.h"
#include "gameplay/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiText.h"
#include "support/SceneFixture.h"
#include "world/HeliFanRotation.h"
#include "world/WaterAnim.h"
#include "world/WeatherController.h"
#include "world/moveTowards.h"

using namespace br;

namespace {

// The gameplay scene of a weather level, with its controls.
struct Weather : ::testing::Test, test::SceneFixture {
    GameManager* gm = nullptr;
    WeatherController* weather = nullptr;

    // Loads the level and refreshes both pointers, so a test may call it again for another level.
    // It returns void because the ASSERT macros leave a function with a bare return.
    void start(int level) {
        gm = &loadGameplay(level, 0);
        SceneObject* controls = find(WorldBuilder::kWeatherControlsName);
        ASSERT_NE(controls, nullptr);
        weather = controls->getComponent<WeatherController>();
        ASSERT_NE(weather, nullptr);
    }
    // Asks for activity in the whole hierarchy, so an object that is itself active under an
    // inactive parent counts as off, and so does an empty reference.
    static bool on(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }
    Color ambient() const { return RenderSettings::of(engine)->ambientColor(); }
    // Levels count from 1 and children from 0, so level 5 is child 4. Searching under that child
    // alone keeps a zone of the same name in another level from being found.
    SceneObject* zone(const char* name) const {
        SceneObject* level = gm->LevelsParent->child(static_cast<size_t>(gm->levelNo - 1));
        return level->findDescendant(name);
    }
};

// A snapshot compared as a whole: the defaulted equality also compares the length and every
// element of inside, so one indoor object left in the wrong state fails the test.
struct WeatherState {
    bool main, sky, plainSky, sound;
    std::vector<bool> inside;
    bool operator==(const WeatherState&) const = default;
};

}  // namespace

TEST_F(Weather, SnowFallEnablerTwiceRestoresTheStartWithThePlainLight) {
    start(5);
    auto state = [&] {
        // The sound slot is a constant false here, so it plays no part in the snow comparison.
        WeatherState s{on(gm->SnowFallObj), on(gm->SnowFallSkyBox), on(gm->SimpleSkyBox), false, {}};
        for (auto& o : gm->snowInside)
            s.inside.push_back(on(o));
        return s;
    };
    const WeatherState before = state();
    // The alert is raised by hand so that the check after the call shows SnowFallEnabler closing
    // it.
    gm->snowAlert->setActive(true);
    weather->SnowFallEnabler();
    EXPECT_FALSE(on(gm->snowAlert));
    EXPECT_NE(state(), before);
    EXPECT_TRUE(on(gm->SnowFallObj));
    EXPECT_TRUE(on(gm->SnowFallSkyBox));
    EXPECT_FALSE(on(gm->SimpleSkyBox));
    EXPECT_EQ(ambient(), gm->SnowFallLighingColor);
    weather->SnowFallEnabler();
    EXPECT_EQ(state(), before);
    // The light is held against the named plain colour, not against the one the level began with;
    // the rain test does the latter.
    EXPECT_EQ(ambient(), gm->SimpleLightingColor);
}

TEST_F(Weather, RainEnablerTwiceRestoresTheStartAndTheSoundEndsOff) {
    start(2);
    auto state = [&] {
        WeatherState s{on(gm->RainObj), on(gm->RainSkyBox), on(gm->SimpleSkyBox), on(gm->rainSound), {}};
        for (auto& o : gm->rainInside)
            s.inside.push_back(on(o));
        return s;
    };
    const WeatherState before = state();
    const Color light = ambient();
    weather->RainEnabler();
    EXPECT_TRUE(on(gm->RainObj));
    EXPECT_TRUE(on(gm->rainSound));
    EXPECT_TRUE(on(gm->RainSkyBox));
    EXPECT_FALSE(on(gm->SimpleSkyBox));
    weather->RainEnabler();
    EXPECT_EQ(state(), before);
    // The state comparison would also pass if the sound had been on both before and after; this
    // pins it to off.
    EXPECT_FALSE(on(gm->rainSound));
    EXPECT_EQ(ambient(), light);
}

TEST_F(Weather, DrivingIntoAZoneShowsItsAlertAndItsButtonTurnsTheWeatherOn) {
    start(2);
    SceneObject* rain = zone("RainZone1");
    ASSERT_NE(rain, nullptr);
    SceneObject& bus = *gm->selectedVehicle;
    // Moving the real bus takes the full path through the physics, which needs frames to notice
    // the overlap. Other tests here call onTriggerEntered themselves.
    bus.transform().setPosition(rain->transform().position());
    advanceFrames(3);
    EXPECT_TRUE(on(gm->rainAlert));
    EXPECT_FALSE(on(gm->snowAlert));
    SceneObject* control = gm->rainAlert->findChild(WorldBuilder::kRainButtonName);
    ASSERT_NE(control, nullptr);
    Button* button = control->getComponent<Button>();
    const UiText* caption = control->findChild("Caption")->getComponent<UiText>();
    ASSERT_TRUE(button && caption);
    EXPECT_EQ(caption->text(), WorldBuilder::kRainStartCaption);
    button->onClick.raise();
    EXPECT_FALSE(on(gm->rainAlert));
    EXPECT_TRUE(on(gm->RainObj));
    // Back in the zone with the rain falling, the same button offers to stop it.
    EXPECT_EQ(caption->text(), WorldBuilder::kRainStopCaption);
    // The first tap closed the alert, so it is reopened directly instead of driving out and in
    // again.
    gm->rainAlert->setActive(true);
    button->onClick.raise();
    EXPECT_FALSE(on(gm->RainObj));
    EXPECT_EQ(caption->text(), WorldBuilder::kRainStartCaption);
}

TEST_F(Weather, AZoneEnteredByAnythingButThePlayerShowsNoAlert) {
    start(5);
    SceneObject* snow = zone("SnowZone1");
    ASSERT_NE(snow, nullptr);
    SceneObject& crate = engine.createObject("Crate");
    crate.setTag("Untagged");
    BoxCollider& box = crate.addComponent<BoxCollider>();
    // The same collider is sent twice with only the tag changed between, so the tag alone decides
    // whether the alert shows.
    snow->getComponent<WeatherController>()->onTriggerEntered(box);
    EXPECT_FALSE(on(gm->snowAlert));
    crate.setTag("Player");
    snow->getComponent<WeatherController>()->onTriggerEntered(box);
    EXPECT_TRUE(on(gm->snowAlert));
}

TEST(WeatherToggle, AnObjectUnderASwitchedOffParentCountsAsOffAndIsSwitchedOn) {
    Engine engine;
    SceneObject& parent = engine.createObject("Parent");
    SceneObject& child = engine.createObject("Child", &parent);
    parent.setActive(false);
    // The child's own flag is still on while its parent hides it. A toggle that read only that
    // flag would switch the child off; going by the hierarchy it sets the flag on.
    WeatherController::toggle(&child);
    EXPECT_TRUE(child.activeSelf());
    // Passes by returning: a null object must be accepted without a crash.
    WeatherController::toggle(nullptr);
}

// --- Props ----------------------------------------------------------------------------------------

TEST(Props, WaterScrollsWithoutWrapping) {
    Engine engine;
    SceneObject& water = engine.createObject("Water");
    auto shared = std::make_shared<Material>("Water");
    MeshRenderer& surface = water.addComponent<MeshRenderer>();
    surface.setSharedMaterial(shared);
    MeshRenderer& otherPond = engine.createObject("Pond").addComponent<MeshRenderer>();
    otherPond.setSharedMaterial(shared);
    WaterAnim& anim = water.addComponent<WaterAnim>();
    anim.thisRenderer = &surface;
    // 100 seconds giving 500 means 5 units a second, and the offset is expected to keep growing
    // instead of being folded back into 0 to 1.
    test::advance(engine, 100);
    EXPECT_NEAR(anim.increment.x, 500, 0.5f);
    EXPECT_NEAR(surface.material().mainTextureOffset().x, anim.increment.x, 1e-3f);
    EXPECT_EQ(otherPond.sharedMaterial()->mainTextureOffset().x, 0)
        << "other water sharing the look stays put";
}

TEST(Props, ARotorSpinsAboutItsAxisAtItsRate) {
    struct Case {
        HeliFanRotation::Axis axis;
        Vector3 euler;
    } cases[] = {{HeliFanRotation::Axis::X, {1, 0, 0}},
                 {HeliFanRotation::Axis::Y, {0, 1, 0}},
                 {HeliFanRotation::Axis::Z, {0, 0, 1}}};
    for (const Case& c : cases) {
        Engine engine;
        SceneObject& rotor = engine.createObject("Rotor");
        HeliFanRotation& spin = rotor.addComponent<HeliFanRotation>();
        spin.HeliAxisToRotate = c.axis;
        test::advanceFrames(engine, 1, 1.0 / 60);  // first frame, also one step of spin
        const float before = spin.rot;
        test::advanceFrames(engine, 1, 1.0 / 60);
        // 10000 degrees a second over one sixtieth of a second is about 166.7 degrees.
        EXPECT_NEAR(spin.rot - before, 10000.0f / 60, 0.05f);
        // Comparing orientations instead of angles keeps the check valid once rot passes a full
        // turn.
        const Quaternion expected = Quat::euler(c.euler * spin.rot);
        EXPECT_LT(Quat::angle(rotor.transform().localRotation(), expected), 0.05f);
    }
}

TEST(Props, AGlidingPropChasesItsMovingTargetAndStopsOnIt) {
    Engine engine;
    SceneObject& target = engine.createObject("Target");
    SceneObject& camel = engine.createObject("Camel");
    moveTowards& glide = camel.addComponent<moveTowards>();
    glide.target = &target;
    // Despite its name this acts as a speed: 2 units a second, hence x = 2 after the first second.
    glide.time = 2;
    target.transform().setPosition({10, 0, 0});
    test::advance(engine, 1);
    EXPECT_NEAR(camel.transform().position().x, 2, 0.05f);
    // The new target shares the camel's x of about 2, so the next second of travel goes almost
    // wholly into z.
    target.transform().setPosition({2, 0, 10});
    test::advance(engine, 1);
    EXPECT_NEAR(camel.transform().position().z, 2, 0.05f);
    test::advance(engine, 10);
    // About 8 units remain, some 4 seconds at this speed, so 10 seconds is ample. Exact equality
    // holds only if the last step lands on the target.
    EXPECT_EQ(camel.transform().position(), target.transform().position());
}

TEST_F(Weather, AnAlertThePlayerDoesNotAnswerGoesAfterAFewSeconds) {
    struct Case {
        int level;
        const char* zoneName;
        // A pointer to member lets one loop read either alert from whichever GameManager the
        // latest start() found.
        Ref<SceneObject> GameManager::*alert;
    };
    for (const Case& c :
         {Case{2, "RainZone1", &GameManager::rainAlert}, Case{5, "SnowZone1", &GameManager::snowAlert}}) {
        SCOPED_TRACE(c.zoneName);
        start(c.level);
        SceneObject* zoneObject = zone(c.zoneName);
        ASSERT_NE(zoneObject, nullptr);
        SceneObject& bus = engine.createObject("Bus");
        bus.setTag("Player");
        BoxCollider& hull = bus.addComponent<BoxCollider>();
        zoneObject->getComponent<WeatherController>()->onTriggerEntered(hull);
        EXPECT_TRUE(on(gm->*c.alert));
        // The two advances sample half a second before and half a second after the alert's time
        // runs out.
        advance(WeatherController::kAlertSeconds - 0.5);
        EXPECT_TRUE(on(gm->*c.alert)) << "long enough to read and tap";
        advance(1.0);
        EXPECT_FALSE(on(gm->*c.alert)) << "not left mid-screen after the zone";
    }
}
