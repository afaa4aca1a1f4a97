#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "art/DemoScene.h"
#include "backends/desktop/DesktopRunner.h"
#include "backends/desktop/Screenshot.h"
#include "backends/input/KeyBindings.h"
#include "content/GameContent.h"
#include "content/LevelData.h"
#include "content/SceneCatalog.h"
#include "driving/CameraController.h"
#include "driving/CockpitView.h"
#include "driving/StartAtTheWheel.h"
#include "gameplay/GameManager.h"
#include "gameplay/SavedKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/InputState.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "support/OffscreenRun.h"
#include "support/SceneFixture.h"
#include "support/Video.h"

namespace br {
namespace {

using test::artefact;
using test::Shot;

Shot render(Engine& engine, const std::string& name, int64_t frames, bool demo = false,
            std::function<void(Engine&, int64_t)> script = {},
            std::function<void(DesktopRunner&)> options = {}) {
    DesktopRunner runner;
    test::setUpOffscreen(runner, frames);
    runner.screenshot = artefact(name);
    runner.demo = demo;
    runner.beforeFrame = std::move(script);
    if (options) options(runner);
    return test::shoot(runner, engine);
}

// Looks for a pixel of the wanted kind in a small square around (x, y), picture coordinates from
// the top-left, so a layout that shifts a few pixels still passes.
template <class Test>
bool near(const Pixmap& img, int x, int y, Test test, int reach = 12) {
    return test::nearPixel(img, x, y, test, reach, 3);
}

bool skyBlue(const Color& c) {
    return c.b > 0.6f && c.b > c.r + 0.1f;
}
bool roadGrey(const Color& c) {
    return std::abs(c.r - c.g) < 0.06f && std::abs(c.g - c.b) < 0.08f && c.g > 0.15f && c.g < 0.6f;
}

// Share of the pixels of `a` that differ from those of `b` by more than `tolerance` (0-255) in
// some channel; 1 when the sizes differ.
double differingShare(const Pixmap& a, const Pixmap& b, int tolerance) {
    if (a.width != b.width || a.height != b.height || a.width == 0) return 1;
    size_t off = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint8_t *p = a.at(x, y), *q = b.at(x, y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(p[c]) - int(q[c])) > tolerance) {
                    ++off;
                    break;
                }
        }
    return static_cast<double>(off) / (static_cast<double>(a.width) * a.height);
}

// The log lines of one run, kept while it lives.
struct LogLines {
    LogLines() : sink(Log::addSink([this](const LogEntry& e) { text += e.text + "\n"; })) {}
    ~LogLines() { Log::removeSink(sink); }
    bool has(const std::string& s) const { return text.find(s) != std::string::npos; }
    std::string text;
    int sink;
};

void expectRealPicture(const Pixmap& img) {
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    std::set<uint32_t> colours;
    for (int y = 0; y < img.height; y += 4)
        for (int x = 0; x < img.width; x += 4) {
            const uint8_t* p = img.at(x, y);
            colours.insert((p[0] >> 2) << 12 | (p[1] >> 2) << 6 | (p[2] >> 2));
        }
    EXPECT_GT(colours.size(), 400u) << "the picture is nearly blank";
}

// Level 1 at its start: sky, road and the HUD's pause button, each where it belongs.
void expectLevelOneLayers(const Pixmap& img) {
    expectRealPicture(img);
    EXPECT_TRUE(near(img, 400, 80, skyBlue, 30)) << "sky";
    EXPECT_TRUE(near(img, 60, 340, roadGrey, 30)) << "road";
    // The pause button in the top-left corner.
    EXPECT_TRUE(near(img, 50, 50, [](const Color& c) { return c.b > 0.6f && c.b > c.r + 0.3f; })) << "HUD";
}

TEST(DesktopRender, DemoStreetShowsSkyRoadAndHud) {
    Engine engine;
    const Shot shot = render(engine, "demo", 20, true);
    BUSRIDE_NEEDS_VIDEO(shot.code == DesktopRunner::kNoVideo);
    ASSERT_EQ(shot.code, 0);
    const Pixmap& img = shot.image;
    expectRealPicture(img);
    EXPECT_TRUE(near(img, 60, 120, skyBlue)) << "sky";
    EXPECT_TRUE(near(img, 430, 520, roadGrey)) << "road";
    // The GO button, green, at its place on the canvas (1180, 120 from the bottom-left).
    EXPECT_TRUE(near(img, 1125, 560, [](const Color& c) { return c.g > 0.55f && c.g > c.r + 0.25f; }))
        << "HUD";
    // The objective text is white on its dark panel.
    EXPECT_TRUE(near(
        img, 520, 66, [](const Color& c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }, 20))
        << "text";
}

TEST(DesktopRender, PressedButtonsLookPressed) {
    Engine engine;
    // Hold the brake from the first frame: the picture shows it pushed down and darker.
    auto keys = std::make_shared<KeyBindings>();
    const Shot shot = render(engine, "demo-pressed", 12, true, [keys](Engine& e, int64_t n) {
        if (n == 3) keys->keyDown(e, Keys::Space);
    });
    BUSRIDE_NEEDS_VIDEO(shot.code == DesktopRunner::kNoVideo);
    ASSERT_EQ(shot.code, 0);
    Engine fresh;
    const Shot normal = render(fresh, "demo-unpressed", 12, true);
    ASSERT_EQ(normal.code, 0);
    // The BRAKE button's face (1020, 90 from the bottom-left).
    const Color pressed = shot.image.get(990, 640), up = normal.image.get(990, 640);
    EXPECT_LT(pressed.r, up.r - 0.1f);
}

TEST(DesktopRender, GamePlaySceneShowsSkyRoadAndHud) {
    test::SceneFixture game;
    game.settings().setInt(SavedKeys::kLevelNo, 1);
    game.engine.loadScene(SceneName::kGamePlay);  // the runner's first frame builds it
    const Shot shot = render(game.engine, "gameplay-level1", 90);
    BUSRIDE_NEEDS_VIDEO(shot.code == DesktopRunner::kNoVideo);
    ASSERT_EQ(shot.code, 0);
    expectLevelOneLayers(shot.image);
}

// Where the middle of a mirror's glass shows in the picture, pixels from the top-left.
std::pair<int, int> glassOnScreen(Engine& engine, const char* mirror, int width, int height) {
    const Camera* eye = RenderSettings::of(engine)->activeCamera();
    const SceneObject* glass = nullptr;
    if (const CockpitView* seat = eye ? eye->object().getComponentInParent<CockpitView>() : nullptr)
        if (const SceneObject* m = seat->cockpit ? seat->cockpit->findChild(mirror) : nullptr)
            glass = m->findChild("Glass");
    if (!glass) return {-1, -1};
    const Vector3 v = eye->worldToViewportPoint(glass->transform().position(),
                                                static_cast<float>(width) / static_cast<float>(height));
    return {static_cast<int>(v.x * static_cast<float>(width)),
            static_cast<int>((1 - v.y) * static_cast<float>(height))};
}

// From the driver's seat the screen shows the road through the windscreen while both mirror
// cameras paint their pictures first, through desktop OpenGL and OpenGL ES alike; each mirror's
// glass shows its own picture (the sky and road behind), never a stand-in texture.
TEST(DesktopRender, TheDriversSeatDrawsWithItsMirrors) {
    for (bool gles : {false, true}) {
        SCOPED_TRACE(gles ? "OpenGL ES" : "OpenGL");
        test::SceneFixture game;
        game.settings().setInt(SavedKeys::kLevelNo, 1);
        game.engine.loadScene(SceneName::kGamePlay);
        int mirrors = 0;
        std::pair<int, int> left, right;
        LogLines log;
        const Shot shot = render(
            game.engine, gles ? "drivers-seat-gles" : "drivers-seat", 60, false,
            [&](Engine& engine, int64_t n) {
                if (n == 3) engine.createObject("StartAtTheWheel").addComponent<StartAtTheWheel>();
                if (n == 10 && GameManager::instance) GameManager::instance->ObjectiveOkBtnClick();
                if (n == 15 && CameraController::instance) CameraController::instance->CamBtnClick();
                if (n == 50) {
                    mirrors = static_cast<int>(RenderSettings::of(engine)->textureCameras().size());
                    left = glassOnScreen(engine, "MirrorLeft", 1280, 720);
                    right = glassOnScreen(engine, "MirrorRight", 1280, 720);
                }
            },
            [&](DesktopRunner& r) { r.gles = gles; });
        BUSRIDE_NEEDS_VIDEO(shot.code == DesktopRunner::kNoVideo);
        ASSERT_EQ(shot.code, 0);
        EXPECT_EQ(mirrors, 2) << "the view is not the driver's seat";
        expectRealPicture(shot.image);
        EXPECT_TRUE(near(shot.image, 640, 300, skyBlue, 60)) << "sky through the windscreen";
        EXPECT_FALSE(log.has("no texture is made")) << log.text;
        for (auto [name, at] : {std::pair{"left", left}, std::pair{"right", right}}) {
            SCOPED_TRACE(std::string(name) + " mirror");
            ASSERT_GE(at.first, 0) << "no glass in the cockpit";
            // The sky behind fills the top of the glass; the road and sand its middle.
            EXPECT_TRUE(near(shot.image, at.first, at.second - 40, skyBlue, 15)) << "no sky in the mirror";
            EXPECT_FALSE(near(shot.image, at.first, at.second + 20, skyBlue, 8))
                << "the mirror shows only sky";
        }
    }
}

// Level 1 after 90 frames, drawn through desktop OpenGL or OpenGL ES; with `loseContextAt`, the
// GL context is thrown away and made again before that frame.
Shot levelOne(const std::string& name, bool gles, int64_t loseContextAt = -1) {
    test::SceneFixture game;
    game.settings().setInt(SavedKeys::kLevelNo, 1);
    game.engine.loadScene(SceneName::kGamePlay);
    return render(game.engine, name, 90, false, {}, [&](DesktopRunner& r) {
        r.gles = gles;
        r.loseContextAtFrame = loseContextAt;
    });
}

// A phone's OpenGL ES 3.0 context draws level 1 as the desktop's OpenGL 3.3 does, from the same
// shaders: the same picture within rounding, every layer there.
TEST(DesktopRender, OpenGlEsDrawsLevelOneAsDesktopGlDoes) {
    LogLines log;
    const Shot desktop = levelOne("level1-gl33", false);
    BUSRIDE_NEEDS_VIDEO(desktop.code == DesktopRunner::kNoVideo);
    ASSERT_EQ(desktop.code, 0);
    EXPECT_TRUE(log.has("VIDEO: OpenGL 3.3 core on")) << log.text;
    const Shot es = levelOne("level1-gles30", true);
    ASSERT_EQ(es.code, 0) << log.text;
    EXPECT_TRUE(log.has("VIDEO: OpenGL ES 3.0 on")) << log.text;
    expectLevelOneLayers(desktop.image);
    expectLevelOneLayers(es.image);
    EXPECT_LT(differingShare(desktop.image, es.image, 8), 0.005);
}

// A context lost between two frames (a phone app sent to the background) is made again, the
// renderer rebuilds its shaders, meshes, textures and texts, and the next frame is the frame a
// run without the loss draws.
TEST(DesktopRender, AfterAContextLossTheNextFrameIsTheSame) {
    for (const bool gles : {false, true}) {
        SCOPED_TRACE(gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core");
        LogLines log;
        const Shot plain = levelOne("level1-kept-context", gles);
        BUSRIDE_NEEDS_VIDEO(plain.code == DesktopRunner::kNoVideo);
        ASSERT_EQ(plain.code, 0);
        EXPECT_FALSE(log.has("GL context was made again"));
        // The loss comes before the last frame, so the picture saved is the first one after it.
        const Shot lost = levelOne("level1-lost-context", gles, 89);
        ASSERT_EQ(lost.code, 0) << log.text;
        EXPECT_TRUE(log.has("VIDEO: the GL context was made again and the renderer rebuilt in it"))
            << log.text;
        expectLevelOneLayers(lost.image);
        EXPECT_LT(differingShare(plain.image, lost.image, 2), 0.001);
    }
}

// Mean of red less blue over a block of the picture: sand is warm, rain fog a cool grey.
float warmth(const Pixmap& img, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const Color c = img.get(x, y);
            sum += c.r - c.b;
        }
    return static_cast<float>(sum / std::max(n, 1));
}

// Level 1 in the rain, looking down the road over the open desert on its left: the fog
// thickens with distance, so the desert meets the sky in the fog's grey, while the sand by the
// camera keeps its colour. (Distances squared at medium precision lose the far fog.)
TEST(DesktopRender, RainFogGreysTheFarDesertButNotTheNearSand) {
    test::SceneFixture game;
    game.settings().setInt(SavedKeys::kLevelNo, 1);
    game.engine.loadScene(SceneName::kGamePlay);
    const auto content = loadGameContent(defaultAssetsDir());
    ASSERT_TRUE(content.ok());
    const Road& road = content.value().level(1).road;
    const Vector3 dir = glm::normalize(road.points[1] - road.points[0]);
    const Shot shot = render(game.engine, "level1-rain-fog", 40, false, [&](Engine& e, int64_t n) {
        if (n != 2) return;
        if (SceneObject* env = e.activeScene().findRoot("Environment"))
            if (SceneObject* rain = env->findDescendant("RainObj")) rain->setActive(true);
        SceneObject& eye = e.activeScene().createObject("FogCamera");
        Camera& camera = eye.addComponent<Camera>();
        camera.setDepth(1000);
        camera.setFarClipPlane(600);
        eye.transform().setPosition(road.points[0] + dir * 5.0f + Vector3{0, 7, 0});
        eye.transform().setEulerAngles({12, std::atan2(dir.x, dir.z) * Mathf::kRad2Deg, 0});
    });
    BUSRIDE_NEEDS_VIDEO(shot.code == DesktopRunner::kNoVideo);
    ASSERT_EQ(shot.code, 0);
    const float nearSand = warmth(shot.image, 300, 650, 400, 700);
    const float farDesert = warmth(shot.image, 0, 238, 200, 256);
    EXPECT_GT(nearSand, 0.2f) << "the near sand";
    EXPECT_LT(farDesert, nearSand * 0.4f) << "the far desert in the fog";
}

// A game-over obstacle seen from the road a few metres off: red and white bands and lit amber
// lamps fill the middle of the picture, so it reads as a hazard, not as another roadside box.
TEST(DesktopRender, AGameOverObstacleIsStripedAndLampLit) {
    test::SceneFixture game;
    game.settings().setInt(SavedKeys::kLevelNo, 2);
    game.engine.loadScene(SceneName::kGamePlay);
    const Shot shot = render(game.engine, "level2-obstacle", 30, false, [&](Engine& e, int64_t n) {
        if (n != 2) return;
        GameManager& gm = *GameManager::instance;
        gm.ObjectiveOkBtnClick();
        SceneObject* obstacle = gm.LevelsParent->child(1)->findDescendant("Obstacle1");
        ASSERT_NE(obstacle, nullptr);
        const Vector3 at = obstacle->transform().position();
        SceneObject& eye = e.activeScene().createObject("HazardCamera");
        Camera& camera = eye.addComponent<Camera>();
        camera.setDepth(1000);
        eye.transform().setPosition(at + Vector3{-7, 1.5f, -7});
        eye.transform().setEulerAngles({8, 45, 0});
    });
    if (shot.code == DesktopRunner::kNoVideo) GTEST_SKIP() << "no offscreen video on this machine";
    ASSERT_EQ(shot.code, 0);
    int red = 0, white = 0, amber = 0;
    for (int y = 200; y < 520; y += 2)
        for (int x = 440; x < 840; x += 2) {
            const Color c = shot.image.get(x, y);
            red += c.r > 0.5f && c.r > c.g + 0.35f && c.r > c.b + 0.35f;
            white += c.r > 0.75f && c.g > 0.75f && c.b > 0.75f;
            amber += c.r > 0.8f && c.g > 0.55f && c.g < 0.95f && c.b < 0.3f;
        }
    EXPECT_GT(red, 800) << "red bands";
    EXPECT_GT(white, 800) << "white bands";
    EXPECT_GT(amber, 15) << "warning lamps";
}

// Where desktop OpenGL 3.3 core cannot be had (here: the driver told to offer 3.1 at most), the
// game takes OpenGL ES 3.0 by itself and draws.
TEST(DesktopRender, TheGameFallsBackToOpenGlEsWithoutOpenGl33) {
    const std::filesystem::path shot = artefact("level1-fallback");
    std::filesystem::remove(shot);
    const std::string cmd = "MESA_GL_VERSION_OVERRIDE=3.1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                            std::string(BUSRIDE_EXE) + " --level 1 --frames 10 --screenshot " +
                            shot.string() + " 2>&1";
    std::string out;
    if (std::FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        const int status = pclose(p);
        BUSRIDE_NEEDS_VIDEO(out.find("no display") != std::string::npos);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    }
    EXPECT_NE(out.find("no OpenGL 3.3 core context"), std::string::npos) << out;
    EXPECT_NE(out.find("VIDEO: OpenGL ES 3.0 on"), std::string::npos) << out;
    expectRealPicture(Screenshot::readPng(shot));
}

TEST(DesktopRender, EveryRegisteredSceneRendersOffscreen) {
    for (const char* name : {SceneName::kStart, SceneName::kMainMenu, SceneName::kGamePlay}) {
        test::SceneFixture game;
        if (!game.engine.hasScene(name)) continue;
        game.engine.loadScene(name);
        const Shot shot = render(game.engine, std::string("scene-") + name, 30);
        BUSRIDE_NEEDS_VIDEO(shot.code == DesktopRunner::kNoVideo);
        EXPECT_EQ(shot.code, 0) << name;
        EXPECT_EQ(shot.image.width, 1280) << name;
        EXPECT_EQ(shot.image.height, 720) << name;
    }
}

}  // namespace
}  // namespace br
