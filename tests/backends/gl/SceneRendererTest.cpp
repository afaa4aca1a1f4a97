#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "backends/desktop/DesktopRunner.h"
#include "backends/gl/SceneRenderer.h"
#include "platform/PlatformServices.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "support/OffscreenRun.h"
#include "support/Video.h"

namespace br {
namespace {

constexpr int kWidth = 640, kHeight = 360;

// A small world to draw: a camera two storeys up looking down at the ground, a dim sun, and
// whatever a test puts on the ground.
struct SmallWorld {
    Engine engine;
    PlatformServices services{engine};
    Camera* camera = nullptr;
    Light* sun = nullptr;

    SmallWorld() {
        RenderSettings& render = services.render();
        render.setAmbientColor({0.35f, 0.35f, 0.35f, 1});
        SceneObject& sun = engine.createObject("Sun");
        this->sun = &sun.addComponent<Light>();
        this->sun->setType(LightType::Directional);
        this->sun->setIntensity(0.6f);
        sun.transform().setEulerAngles({90, 0, 0});
        SceneObject& eye = engine.createObject("Eye");
        camera = &eye.addComponent<Camera>();
        camera->setClearMode(CameraClearMode::SolidColor);
        camera->setBackgroundColor({0, 0, 0, 1});
        eye.transform().setPosition({0, 6, -6});
        eye.transform().lookAt({0, 0, 0});
    }

    // A box of `size` metres with its bottom at `base`, of colour `color` giving off `emission`.
    MeshRenderer& box(const std::string& name, const Vector3& base, const Vector3& size, const Color& color,
                      const Color& emission = {0, 0, 0, 1}) {
        SceneObject& o = engine.createObject(name);
        o.transform().setPosition(base + Vector3{0, size.y * 0.5f, 0});
        MeshRenderer& r = o.addComponent<MeshRenderer>();
        r.setPrimitive(MeshKind::Box, size);
        auto material = std::make_shared<Material>(name);
        material->setColor(color);
        material->setEmission(emission);
        r.setSharedMaterial(material);
        return r;
    }

    // A wide grey ground the physics sees too (blob shadows look for it).
    void ground() {
        MeshRenderer& r = box("Ground", {0, -0.2f, 0}, {60, 0.2f, 60}, {0.8f, 0.8f, 0.8f, 1});
        r.object().addComponent<BoxCollider>().setSize({60, 0.2f, 60});
    }

    // The picture pixel (from the top-left) a world point falls on.
    Vector2 pixelOf(const Vector3& p) const {
        const Vector4 clip = camera->projectionMatrix(static_cast<float>(kWidth) / kHeight) * camera->viewMatrix() *
                             Vector4(p, 1);
        const Vector2 ndc = Vector2(clip) / clip.w;
        return {(ndc.x * 0.5f + 0.5f) * kWidth, (0.5f - ndc.y * 0.5f) * kHeight};
    }

    test::Shot draw(const std::string& name, const GraphicsOptions& graphics) {
        services.render().setGraphics(graphics);
        DesktopRunner runner;
        test::setUpOffscreen(runner, 4);
        runner.width = kWidth;
        runner.height = kHeight;
        runner.screenshot = test::artefact(name);
        return test::shoot(runner, engine);
    }
};

GraphicsOptions medium() {
    return GraphicsOptions::forQuality(GraphicsOptions::Quality::Medium);
}

float brightness(const Pixmap& img, const Vector2& at) {
    const Color c = img.get(static_cast<int>(at.x), static_cast<int>(at.y));
    return (c.r + c.g + c.b) / 3;
}

TEST(SceneRendererFrame, ABlobShadowDarkensTheGroundUnderABoxAndNotBesideIt) {
    struct Case {
        bool blobShadows;
        float darkerThan;  // share of the brightness beside the box, at most
    };
    for (const Case c : {Case{true, 0.85f}, Case{false, 1.02f}}) {
        SmallWorld world;
        world.ground();
        world.box("Crate", {0, 0, 0}, {1, 1, 1}, {0.6f, 0.4f, 0.2f, 1});
        GraphicsOptions options = medium();
        options.blobShadows = c.blobShadows;
        const test::Shot shot = world.draw(c.blobShadows ? "blob-shadow-on" : "blob-shadow-off", options);
        BUSRIDE_NEEDS_VIDEO(shot.code == DesktopRunner::kNoVideo);
        ASSERT_EQ(shot.code, 0);
        // The ground just in front of the crate, and the same ground well to its side.
        const float under = brightness(shot.image, world.pixelOf({0, 0, -0.6f}));
        const float beside = brightness(shot.image, world.pixelOf({3.5f, 0, -0.6f}));
        EXPECT_GT(beside, 0.3f) << "the ground is lit";
        EXPECT_LT(under, beside * c.darkerThan) << (c.blobShadows ? "blob shadows on" : "blob shadows off");
        if (!c.blobShadows) {
            EXPECT_GT(under, beside * 0.98f) << "no shadow when blob shadows are off";
        }
    }
}

TEST(SceneRendererFrame, ASurfacesOwnLightShowsInTheDark) {
    SmallWorld world;
    world.services.render().setAmbientColor({0, 0, 0, 1});
    world.sun->setIntensity(0);
    world.box("Lamp", {-1.5f, 0, 0}, {1, 1, 1}, {1, 1, 1, 1}, {1, 0.1f, 0.1f, 1});
    world.box("Crate", {1.5f, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
    const test::Shot shot = world.draw("emission-in-the-dark", medium());
    BUSRIDE_NEEDS_VIDEO(shot.code == DesktopRunner::kNoVideo);
    ASSERT_EQ(shot.code, 0);
    const Vector2 lamp = world.pixelOf({-1.5f, 1, 0}), crate = world.pixelOf({1.5f, 1, 0});
    const Color lit = shot.image.get(static_cast<int>(lamp.x), static_cast<int>(lamp.y));
    EXPECT_GT(lit.r, 0.6f) << "the lamp glows red";
    EXPECT_LT(lit.g, 0.35f);
    EXPECT_LT(brightness(shot.image, crate), 0.05f) << "an unlit box stays dark";
}

TEST(SceneRendererFrame, FarThingsGoPastTheDrawDistance) {
    struct Case {
        float drawDistance;
        bool shows;
    };
    for (const Case c : {Case{400, true}, Case{60, false}}) {
        SmallWorld world;
        // A glowing board 100 m off, in the middle of the view.
        world.camera->transform().setPosition({0, 1, -100});
        world.camera->transform().lookAt({0, 1, 0});
        world.box("Board", {0, 0, 0}, {20, 20, 1}, {1, 1, 1, 1}, {1, 1, 1, 1});
        GraphicsOptions options = medium();
        options.drawDistance = c.drawDistance;
        const test::Shot shot = world.draw("draw-distance-" + std::to_string(int(c.drawDistance)), options);
        BUSRIDE_NEEDS_VIDEO(shot.code == DesktopRunner::kNoVideo);
        ASSERT_EQ(shot.code, 0);
        const float middle = brightness(shot.image, {kWidth / 2.0f, kHeight / 2.0f});
        if (c.shows)
            EXPECT_GT(middle, 0.5f) << "within " << c.drawDistance << " m";
        else
            EXPECT_LT(middle, 0.05f) << "beyond " << c.drawDistance << " m";
    }
}

// The sun's shadow map shades the ground where something stands between it and the sun, takes
// nothing from what the sun reaches (no speckles on lit faces), and counts what stands out of
// the camera's sight; with the map off the picture has no such shadow.
TEST(SceneRendererFrame, TheSunsShadowMapDarkensOnlyTheGroundTheSunCannotReach) {
    struct Case {
        const char* name;
        Vector3 sunTravels;  // the direction the sunlight goes
        Vector3 base, size;  // the box that stands in its way
        Vector3 shaded;      // ground in the box's shadow
        std::vector<Vector3> lit;  // ground and faces the sun reaches
    };
    const Case cases[] = {
        // A crate under a sun low in the west: its shadow falls east of it.
        {"crate", {1, -1, 0}, {0, 0, 0}, {1, 1, 1}, {1.1f, 0, 0}, {{-1.1f, 0, 0}, {0, 1, 0}, {3.5f, 0, -0.6f}}},
        // A tall wall well behind the camera, out of its sight, under a low sun at its back:
        // its long shadow reaches the ground in front of the camera.
        {"wall-out-of-sight", {0, -1, 2}, {0, 0, -20}, {12, 10, 0.5f}, {0, 0, -2.5f}, {{0, 0, 2.5f}}},
    };
    for (const Case& c : cases) {
        float shaded[2] = {}, beside[2] = {};
        std::vector<float> lit[2];
        for (const bool on : {false, true}) {
            SmallWorld world;
            world.ground();
            world.box("Blocker", c.base, c.size, {0.6f, 0.4f, 0.2f, 1});
            world.sun->transform().lookAt(world.sun->transform().position() + c.sunTravels);
            GraphicsOptions options = medium();
            options.blobShadows = false;
            options.shadowMap = on;
            const std::string name = std::string("sun-shadow-") + c.name + (on ? "-on" : "-off");
            const test::Shot shot = world.draw(name, options);
            BUSRIDE_NEEDS_VIDEO(shot.code == DesktopRunner::kNoVideo);
            ASSERT_EQ(shot.code, 0);
            shaded[on] = brightness(shot.image, world.pixelOf(c.shaded));
            for (const Vector3& p : c.lit)
                lit[on].push_back(brightness(shot.image, world.pixelOf(p)));
            beside[on] = lit[on].front();
        }
        EXPECT_GT(beside[0], 0.3f) << c.name << ": the ground is lit";
        EXPECT_NEAR(shaded[0], beside[0], 0.02f) << c.name << ": no shadow with the map off";
        EXPECT_LT(shaded[1], beside[1] * 0.8f) << c.name << ": the shadow with the map on";
        for (size_t i = 0; i < c.lit.size(); ++i)
            EXPECT_NEAR(lit[1][i], lit[0][i], 0.01f) << c.name << ": sunlit point " << i << " keeps its light";
    }
}

// The shadow box slides with the camera in whole texels of the map (a point of the world stays
// at the same place within its texel, so shadow edges do not crawl as the bus drives), and it
// holds the ground under and ahead of the camera, whatever the height of the sun.
TEST(SceneRendererShadowBox, SlidesInWholeTexelsAndHoldsTheGroundAheadOfTheCamera) {
    constexpr int kMap = 1024;
    const Vector3 forward = normalized(Vector3{0.6f, -0.2f, 0.77f});
    const Vector3 home{12.3f, 1.8f, -40.7f};
    const Vector3 slides[] = {{0.013f, 0, 0.029f}, {3.71f, 0, -5.33f}, {-17.2f, 0.4f, 8.9f}};
    const Vector3 suns[] = {{-0.3f, 0.8f, -0.4f}, {0, 1, 0}, {1, 0.15f, 0.2f}};
    const Vector3 fixedPoint{5.55f, 0.3f, -20.1f};
    for (const Vector3& sun : suns) {
        const SceneRenderer::ShadowBox first = SceneRenderer::shadowBoxFor(home, forward, normalized(sun), kMap);
        const Vector2 firstTexel = Vector2(first.texture * Vector4(fixedPoint, 1)) * float(kMap);
        for (const Vector3& slide : slides) {
            const Vector3 camera = home + slide;
            const SceneRenderer::ShadowBox box = SceneRenderer::shadowBoxFor(camera, forward, normalized(sun), kMap);
            const Vector2 texel = Vector2(box.texture * Vector4(fixedPoint, 1)) * float(kMap);
            for (int i = 0; i < 2; ++i) {
                float shift = texel[i] - firstTexel[i];
                shift -= std::round(shift);
                EXPECT_NEAR(shift, 0.0f, 2e-3f) << "sun " << sun.x << "," << sun.y << "," << sun.z << " axis " << i;
            }
            const Vector3 ahead = normalized(Vector3{forward.x, 0, forward.z});
            for (const float metres : {0.0f, 20.0f, 35.0f}) {
                const Vector3 ground{camera.x + ahead.x * metres, 0, camera.z + ahead.z * metres};
                const Vector3 t = Vector3(box.texture * Vector4(ground, 1));
                EXPECT_TRUE(box.holds(ground, 0)) << metres << " m ahead";
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GT(t[i], 0.0f) << metres << " m ahead, axis " << i;
                    EXPECT_LT(t[i], 1.0f) << metres << " m ahead, axis " << i;
                }
            }
            const Vector3 far = camera + Vector3{300, 0, 0};
            EXPECT_FALSE(box.holds(far, 1));
        }
    }
}

// Pixels of the middle row that are neither the backdrop nor the glowing box: the width of the
// box's edges, which a view drawn smaller and stretched smears over several pixels.
int softEdgePixels(const Pixmap& img) {
    int soft = 0;
    for (int x = 0; x < img.width; ++x) {
        const float b = brightness(img, {static_cast<float>(x), kHeight / 2.0f});
        soft += b > 0.08f && b < 0.92f;
    }
    return soft;
}

TEST(SceneRendererFrame, TheResolutionScaleSetsThe3dViewsPixelsAndNotTheHuds) {
    struct Case {
        float scale;
        int minSoft, maxSoft;
    };
    for (const Case c : {Case{1.0f, 0, 2}, Case{0.25f, 3, 20}}) {
        SmallWorld world;
        world.box("Board", {0, 0, 0}, {2, 2, 0.2f}, {1, 1, 1, 1}, {1, 1, 1, 1});
        world.camera->transform().setPosition({0.13f, 1, -4});
        world.camera->transform().lookAt({0.13f, 1, 0});
        GraphicsOptions options = medium();
        options.resolutionScale = c.scale;
        const test::Shot shot = world.draw("resolution-scale-" + std::to_string(int(c.scale * 100)), options);
        BUSRIDE_NEEDS_VIDEO(shot.code == DesktopRunner::kNoVideo);
        ASSERT_EQ(shot.code, 0);
        ASSERT_EQ(shot.image.width, kWidth) << "the picture on screen keeps the screen's size";
        const int soft = softEdgePixels(shot.image);
        EXPECT_GE(soft, c.minSoft) << "at scale " << c.scale;
        EXPECT_LE(soft, c.maxSoft) << "at scale " << c.scale;
    }
}

// Each quality's mirrors reach the frame: a texture camera paints its picture only where
// mirrors are on; with them off the glass shows a plain grey.
TEST(SceneRendererFrame, MirrorsOffDrawNoTextureCamera) {
    using Quality = GraphicsOptions::Quality;
    struct Case {
        Quality quality;
        bool red;
    };
    for (const Case c : {Case{Quality::Low, false}, Case{Quality::Medium, true}, Case{Quality::High, true}}) {
        const std::string name = "mirrors-quality-" + std::to_string(static_cast<int>(c.quality));
        SmallWorld world;
        world.services.render().setAmbientColor({1, 1, 1, 1});
        // A camera far off looking at a red wall paints "TestMirror"; a pane in view shows it.
        SceneObject& mirror = world.engine.createObject("MirrorCamera");
        mirror.addComponent<Camera>().setTargetTexture("TestMirror", 64, 64);
        mirror.transform().setPosition({100, 1, 0});
        mirror.transform().lookAt({100, 1, 5});
        world.box("RedWall", {100, -5, 1.5f}, {20, 20, 0.5f}, {1, 0, 0, 1}, {1, 0, 0, 1});
        MeshRenderer& pane = world.box("Pane", {0, 0, 0}, {3, 3, 0.1f}, {1, 1, 1, 1}, {0, 0, 0, 1});
        pane.sharedMaterial()->setMainTextureName("TestMirror");
        world.camera->transform().setPosition({0, 1.5f, -4});
        world.camera->transform().lookAt({0, 1.5f, 0});
        const test::Shot shot = world.draw(name, GraphicsOptions::forQuality(c.quality));
        BUSRIDE_NEEDS_VIDEO(shot.code == DesktopRunner::kNoVideo);
        ASSERT_EQ(shot.code, 0);
        const Color middle = shot.image.get(kWidth / 2, kHeight / 2);
        const bool red = middle.r > 0.4f && middle.r > middle.g + 0.25f;
        EXPECT_EQ(red, c.red) << name << ": " << middle.r << "," << middle.g << "," << middle.b;
    }
}

}  // namespace
}  // namespace br
