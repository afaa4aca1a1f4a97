/*
 * Checks how the scene-wide render state is derived from components that come and go. The settings
 * object registers itself with the engine, tracks what is switched on, and picks one camera, one
 * sun and one sky from that, with hierarchy order settling ties. The cases change switches,
 * parents and lifetimes, then ask again, so a stale list or a cached choice would show. Fog and
 * lens values are checked for being forced into a usable range.
 */
#include "platform/render/RenderSettings.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sky.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace br {
namespace {

TEST(RenderSettings, ActiveCameraIsTheHighestDepthEnabledCameraOnAnActiveObject) {
    Engine engine;
    RenderSettings render(engine);
    EXPECT_EQ(render.activeCamera(), nullptr);

    auto& rig = engine.createObject("rig");
    auto& low = engine.createObject("low").addComponent<Camera>();
    // A child of the rig, so it can later be hidden through its parent while its own switch stays
    // on.
    auto& high = engine.createObject("high", &rig).addComponent<Camera>();
    auto& tied = engine.createObject("tied").addComponent<Camera>();
    low.setDepth(0);
    high.setDepth(2);
    tied.setDepth(0);

    EXPECT_EQ(render.activeCamera(), &high);
    high.setEnabled(false);
    EXPECT_EQ(render.activeCamera(), &tied) << "later in hierarchy order wins a tie";
    // Switched on again first, so that the parent alone is what hides this camera in the next
    // check.
    high.setEnabled(true);
    rig.setActive(false);  // a parent switched off hides its camera
    EXPECT_EQ(render.activeCamera(), &tied);
    tied.object().setActive(false);
    EXPECT_EQ(render.activeCamera(), &low);
    engine.destroy(low.object());
    // The check after a destroy follows a full frame, so nothing is asked about the state between
    // the two calls.
    engine.frame(0.02);
    EXPECT_EQ(render.activeCamera(), nullptr);
}

TEST(RenderSettings, IsTheEngineServiceWhileItLives) {
    Engine engine;
    {
        // Construction makes this the engine's service and destruction withdraws it; the inner
        // scope ends its life while the engine goes on, so the lookup after it must give null
        // rather than a dangling pointer.
        RenderSettings render(engine);
        EXPECT_EQ(RenderSettings::of(engine), &render);
        render.setAmbientColor({0.2f, 0.3f, 0.4f, 1});
        EXPECT_EQ(engine.service<RenderSettings>()->ambientColor(), (Color{0.2f, 0.3f, 0.4f, 1}));
    }
    EXPECT_EQ(RenderSettings::of(engine), nullptr);
}

TEST(RenderSettings, SunIsTheChosenLightWhileOnElseTheFirstDirectionalLight) {
    Engine engine;
    RenderSettings render(engine);
    auto& lamp = engine.createObject("lamp").addComponent<Light>();
    lamp.setType(LightType::Point);
    EXPECT_EQ(render.directionalLight(), nullptr);
    // The type is left alone here, and the next check relies on a new light being directional.
    auto& sky = engine.createObject("sky").addComponent<Light>();
    auto& sun = engine.createObject("sun").addComponent<Light>();
    EXPECT_EQ(render.directionalLight(), &sky);
    render.setSun(&sun);
    EXPECT_EQ(render.directionalLight(), &sun);
    sun.object().setActive(false);
    // The chosen sun is not forgotten, only passed over while its object is off, and the choice
    // falls back to the first directional light.
    EXPECT_EQ(render.directionalLight(), &sky);
    // A pitch of 90 tips the light from level to straight down, so y is -1. The direction comes
    // from the transform and is right even though the object is off.
    sun.object().transform().setEulerAngles({90, 0, 0});
    EXPECT_NEAR(sun.direction().y, -1, 1e-5f);
}

TEST(RenderSettings, FogRangeAndCameraLensStayConsistent) {
    Engine engine;
    RenderSettings render(engine);
    // An end before the start is raised to the start: (100, 40) becomes (100, 100), so the range
    // is never negative.
    render.setFogRange(100, 40);
    EXPECT_FLOAT_EQ(render.fogStart(), 100);
    EXPECT_FLOAT_EQ(render.fogEnd(), 100);

    auto& cam = engine.createObject("cam").addComponent<Camera>();
    cam.setFarClipPlane(150);
    EXPECT_FLOAT_EQ(cam.farClipPlane(), 150);
    // A far plane behind the near one is not taken as given; the test asks only that far stays
    // beyond near, not for an exact value.
    cam.setFarClipPlane(-5);
    EXPECT_GT(cam.farClipPlane(), cam.nearClipPlane());
    cam.setFieldOfView(500);
    EXPECT_FLOAT_EQ(cam.fieldOfView(), 179);
    cam.setClearMode(CameraClearMode::SolidColor);
    cam.setBackgroundColor({94 / 255.0f, 94 / 255.0f, 94 / 255.0f, 0});
    EXPECT_EQ(cam.clearMode(), CameraClearMode::SolidColor);
}

// The lists a backend draws from follow every way a component goes on and off: its own switch,
// its object's, a parent's, being destroyed; and settings made after the scene find what is on.
TEST(RenderSettings, RenderersParticlesAndSkiesAreListedExactlyWhileOn) {
    Engine engine;
    auto& street = engine.createObject("street");
    auto& house = engine.createObject("house", &street).addComponent<MeshRenderer>();
    auto& rain = engine.createObject("rain", &street).addComponent<ParticleSystem>();
    auto& sky = engine.createObject("sky").addComponent<Sky>();
    RenderSettings render(engine);  // made after the scene: finds what is on
    // Gives three flags in a fixed order: renderer, particles, sky. The lists are fetched anew on
    // each call, and components are matched by address.
    auto listed = [&] {
        const auto& r = render.renderers();
        const auto& p = render.particleSystems();
        return std::vector<bool>{std::find(r.begin(), r.end(), &house) != r.end(),
                                 std::find(p.begin(), p.end(), &rain) != p.end(), render.sky() == &sky};
    };
    EXPECT_EQ(listed(), (std::vector<bool>{true, true, true}));

    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<bool> expect;
    };
    // The steps build on each other, so their order matters. The renderer switched on under a
    // parent that is off stays unlisted, and it is that switch which lets it return when the
    // parent comes on.
    const Step steps[] = {
        {"renderer off", [&] { house.setEnabled(false); }, {false, true, true}},
        {"parent off", [&] { street.setActive(false); }, {false, false, true}},
        {"renderer on under a parent that is off", [&] { house.setEnabled(true); }, {false, false, true}},
        {"parent on", [&] { street.setActive(true); }, {true, true, true}},
        {"sky object off", [&] { sky.object().setActive(false); }, {true, true, false}},
        {"sky on", [&] { sky.object().setActive(true); }, {true, true, true}},
        {"street destroyed",
         [&] {
             // This has to be the last step: the renderer and the particles go with their parent,
             // and from here on their references serve only as addresses to compare.
             engine.destroy(street);
             engine.frame(0.02);
         },
         {false, false, true}},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(listed(), step.expect) << step.what;
    }
}

// The lists keep no order, yet the choice of camera, sun and sky is by hierarchy order, whatever
// order things were switched on in.
TEST(RenderSettings, ChoicesFollowTheHierarchyNotTheOrderThingsWereSwitchedOn) {
    Engine engine;
    // Made before the scene this time, so its lists grow as components are switched on instead of
    // from a search.
    RenderSettings render(engine);
    auto& first = engine.createObject("first");
    auto& second = engine.createObject("second");
    auto& a = engine.createObject("a", &first).addComponent<Camera>();
    auto& b = engine.createObject("b", &second).addComponent<Camera>();
    auto& sunA = engine.createObject("sunA", &first).addComponent<Light>();
    auto& sunB = engine.createObject("sunB", &second).addComponent<Light>();
    auto& skyA = engine.createObject("skyA", &first).addComponent<Sky>();
    auto& skyB = engine.createObject("skyB", &second).addComponent<Sky>();
    sunA.setType(LightType::Directional);
    sunB.setType(LightType::Directional);
    // Switched on again in the other order: the later in the hierarchy is listed first now.
    first.setActive(false);
    // Everything under the first object is listed anew, behind what lies under the second. Taking
    // the first or last list entry would now give the wrong sun, sky or camera.
    first.setActive(true);
    EXPECT_EQ(render.activeCamera(), &b) << "a tie goes to the later in hierarchy order";
    EXPECT_EQ(render.directionalLight(), &sunA) << "the first directional light in hierarchy order";
    EXPECT_EQ(render.sky(), &skyA);
    EXPECT_TRUE(RenderSettings::inHierarchyOrder(a, b));
    // The comparison works across component types, here a sky and a light, because it goes by
    // where their objects sit in the hierarchy.
    EXPECT_FALSE(RenderSettings::inHierarchyOrder(skyB, sunA));
}

}  // namespace
}  // namespace br
