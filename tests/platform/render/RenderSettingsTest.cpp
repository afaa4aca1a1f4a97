#include "platform/render/RenderSettings.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace br {
namespace {

TEST(RenderSettings, ActiveCameraIsTheHighestDepthEnabledCameraOnAnActiveObject) {
    Engine engine;
    RenderSettings render(engine);
    EXPECT_EQ(render.activeCamera(), nullptr);

    auto& rig = engine.createObject("rig");
    auto& low = engine.createObject("low").addComponent<Camera>();
    auto& high = engine.createObject("high", &rig).addComponent<Camera>();
    auto& tied = engine.createObject("tied").addComponent<Camera>();
    low.setDepth(0);
    high.setDepth(2);
    tied.setDepth(0);

    EXPECT_EQ(render.activeCamera(), &high);
    high.setEnabled(false);
    EXPECT_EQ(render.activeCamera(), &tied) << "later in hierarchy order wins a tie";
    high.setEnabled(true);
    rig.setActive(false);  // a parent switched off hides its camera
    EXPECT_EQ(render.activeCamera(), &tied);
    tied.object().setActive(false);
    EXPECT_EQ(render.activeCamera(), &low);
    engine.destroy(low.object());
    engine.frame(0.02);
    EXPECT_EQ(render.activeCamera(), nullptr);
}

TEST(RenderSettings, IsTheEngineServiceWhileItLives) {
    Engine engine;
    {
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
    auto& sky = engine.createObject("sky").addComponent<Light>();
    auto& sun = engine.createObject("sun").addComponent<Light>();
    EXPECT_EQ(render.directionalLight(), &sky);
    render.setSun(&sun);
    EXPECT_EQ(render.directionalLight(), &sun);
    sun.object().setActive(false);
    EXPECT_EQ(render.directionalLight(), &sky);
    sun.object().transform().setEulerAngles({90, 0, 0});
    EXPECT_NEAR(sun.direction().y, -1, 1e-5f);
}

TEST(RenderSettings, FogRangeAndCameraLensStayConsistent) {
    Engine engine;
    RenderSettings render(engine);
    render.setFogRange(100, 40);
    EXPECT_FLOAT_EQ(render.fogStart(), 100);
    EXPECT_FLOAT_EQ(render.fogEnd(), 100);

    auto& cam = engine.createObject("cam").addComponent<Camera>();
    cam.setFarClipPlane(150);
    EXPECT_FLOAT_EQ(cam.farClipPlane(), 150);
    cam.setFarClipPlane(-5);
    EXPECT_GT(cam.farClipPlane(), cam.nearClipPlane());
    cam.setFieldOfView(500);
    EXPECT_FLOAT_EQ(cam.fieldOfView(), 179);
    cam.setClearMode(CameraClearMode::SolidColor);
    cam.setBackgroundColor({94 / 255.0f, 94 / 255.0f, 94 / 255.0f, 0});
    EXPECT_EQ(cam.clearMode(), CameraClearMode::SolidColor);
}

}  // namespace
}  // namespace br
