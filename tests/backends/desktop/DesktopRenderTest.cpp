#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "art/DemoScene.h"
#include "backends/desktop/DesktopRunner.h"
#include "backends/desktop/Screenshot.h"
#include "backends/desktop/input/KeyBindings.h"
#include "content/SceneCatalog.h"
#include "gameplay/SavedKeys.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "support/SceneFixture.h"

namespace br {
namespace {

// Pictures are kept next to the tests, so a failed run can be looked at.
std::filesystem::path artefact(const std::string& name) {
    return std::filesystem::current_path() / "desktop-screenshots" / (name + ".png");
}

struct Shot {
    int code = -1;
    Pixmap image;
};

Shot render(Engine& engine, const std::string& name, int64_t frames, bool demo = false,
            std::function<void(Engine&, int64_t)> script = {}) {
    // No window pops up when the tests run by hand; CI sets the same.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    DesktopRunner runner;
    runner.frames = frames;
    runner.screenshot = artefact(name);
    runner.demo = demo;
    runner.vsync = false;
    runner.fpsCap = 0;
    runner.beforeFrame = std::move(script);
    std::filesystem::remove(runner.screenshot);
    Shot shot;
    shot.code = runner.run(engine);
    if (shot.code == 0) shot.image = Screenshot::readPng(runner.screenshot);
    return shot;
}

// Looks for a pixel of the wanted kind in a small square around (x, y), picture coordinates from
// the top-left, so a layout that shifts a few pixels still passes.
template <class Test>
bool near(const Pixmap& img, int x, int y, Test test, int reach = 12) {
    for (int dy = -reach; dy <= reach; dy += 3)
        for (int dx = -reach; dx <= reach; dx += 3) {
            const int px = std::clamp(x + dx, 0, img.width - 1), py = std::clamp(y + dy, 0, img.height - 1);
            if (test(img.get(px, py))) return true;
        }
    return false;
}

bool skyBlue(const Color& c) {
    return c.b > 0.6f && c.b > c.r + 0.1f;
}
bool roadGrey(const Color& c) {
    return std::abs(c.r - c.g) < 0.06f && std::abs(c.g - c.b) < 0.08f && c.g > 0.15f && c.g < 0.6f;
}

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

TEST(DesktopRender, DemoStreetShowsSkyRoadAndHud) {
    Engine engine;
    const Shot shot = render(engine, "demo", 20, true);
    if (shot.code == DesktopRunner::kNoVideo) GTEST_SKIP() << "no offscreen video on this machine";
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
    if (shot.code == DesktopRunner::kNoVideo) GTEST_SKIP() << "no offscreen video on this machine";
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
    if (shot.code == DesktopRunner::kNoVideo) GTEST_SKIP() << "no offscreen video on this machine";
    ASSERT_EQ(shot.code, 0);
    const Pixmap& img = shot.image;
    expectRealPicture(img);
    EXPECT_TRUE(near(img, 400, 80, skyBlue, 30)) << "sky";
    EXPECT_TRUE(near(img, 60, 340, roadGrey, 30)) << "road";
    // The pause button in the top-left corner.
    EXPECT_TRUE(near(img, 50, 50, [](const Color& c) { return c.b > 0.6f && c.b > c.r + 0.3f; })) << "HUD";
}

TEST(DesktopRender, EveryRegisteredSceneRendersOffscreen) {
    for (const char* name : {SceneName::kStart, SceneName::kMainMenu, SceneName::kGamePlay}) {
        test::SceneFixture game;
        if (!game.engine.hasScene(name)) continue;
        game.engine.loadScene(name);
        const Shot shot = render(game.engine, std::string("scene-") + name, 30);
        if (shot.code == DesktopRunner::kNoVideo) GTEST_SKIP() << "no offscreen video on this machine";
        EXPECT_EQ(shot.code, 0) << name;
        EXPECT_EQ(shot.image.width, 1280) << name;
        EXPECT_EQ(shot.image.height, 720) << name;
    }
}

}  // namespace
}  // namespace br
