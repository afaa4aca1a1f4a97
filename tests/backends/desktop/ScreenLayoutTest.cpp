/*
 * Plays the gameplay scene at each screen shape and checks the HUD and panels at scripted frames.
 * The beforeFrame callback is a timeline: one frame changes what is shown, and a later one checks
 * it once the screen has had frames to settle. checkLayout compares the drawn rectangles of the
 * active elements, and checkCockpit does the driver's seat view. Their expectations do not stop
 * the run, so one pass reports on all the moments it reaches.
 */
#include <gtest/gtest.h>

#include <array>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "backends/desktop/DesktopRunner.h"
#include "backends/desktop/LayoutChecks.h"
#include "backends/gl/ui/AdOverlay.h"
#include "content/GamePlayScene.h"
#include "content/SceneCatalog.h"
#include "content/SettingsPanelBuilder.h"
#include "driving/StartAtTheWheel.h"
#include "gameplay/GameManager.h"
#include "gameplay/SavedKeys.h"
#include "platform/ads/AdsSdk.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/render/SceneWalk.h"
#include "platform/ui/Button.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiText.h"
#include "support/CockpitOnScreen.h"
#include "support/OffscreenRun.h"
#include "support/SceneFixture.h"
#include "support/Video.h"

namespace br {
namespace {

using test::describe;
using test::drawnRect;
using test::isControl;
using test::ScreenCase;

// Walks up the parents and returns the nearest one that carries a UiElement, passing over plain
// grouping objects. Null means the element stands at the top of its tree.
const UiElement* elementAbove(const UiElement& e) {
    for (SceneObject* o = e.object().parent(); o; o = o->parent())
        if (const UiElement* above = o->getComponent<UiElement>()) return above;
    return nullptr;
}

bool hasElementAbove(const UiElement& e) {
    return elementAbove(e) != nullptr;
}

// What the player sees at this moment: every element inside the screen, every control inside
// the safe area, no two elements of one layer on top of each other (a panel above the HUD is
// meant to cover it), each panel's parts inside it and apart, the top banner clear of the HUD,
// and no caption wrapped.
void checkLayout(Engine& engine, const std::vector<std::string>& wrapped, const std::string& moment) {
    SCOPED_TRACE(moment);
    UiSystem& ui = *UiSystem::of(engine);
    // Laid out afresh before any rectangle is read, so the checks see the elements as they are
    // placed now.
    ui.layout();
    const ScreenRect screen{{0, 0}, ui.screenSize()};
    const ScreenRect safe = ui.safeRect();
    struct Placed {
        const UiElement* element;
        ScreenRect rect;
    };
    std::vector<Placed> tops;
    for (const UiElement* e : activeComponents<UiElement>(engine)) {
        const ScreenRect r = drawnRect(*e);
        EXPECT_TRUE(screen.holds(r)) << describe(*e, r) << " leaves the screen";
        if (isControl(*e)) {
            EXPECT_TRUE(safe.holds(r)) << describe(*e, r) << " reaches into the safe-area inset";
        }
        // Only top-level elements are compared with each other. Stretched ones are left out,
        // whether by their own anchor or by the one inferred from their reference rectangle, since
        // a full-screen backdrop would overlap everything.
        if (!hasElementAbove(*e) && e->anchor() != UiAnchor::Stretch &&
            UiLayout::infer(e->referenceRect(), {{0, 0}, UiLayout::kReference}) != UiAnchor::Stretch)
            tops.push_back({e, r});
    }
    if (const AdsSdk* ads = AdsSdk::find(engine))
        for (const BannerState& banner : ads->visibleBanners()) {
            if (banner.position != AdPosition::TopRight) continue;
            // A banner is given by centre and size, a ScreenRect by corner and size. Centre (600,
            // 40) with size (320, 50) gives the corner (440, 15).
            const UiRect b = AdOverlay::bannerRect(banner, ui.screenSize());
            const ScreenRect r{b.centre - b.size * 0.5f, b.size};
            // Draw order 0 is the HUD; panels on higher layers may lie under the banner's
            // rectangle.
            for (const Placed& p : tops)
                if (p.element->drawOrder() == 0) {
                    EXPECT_FALSE(r.overlaps(p.rect))
                        << describe(*p.element, p.rect) << " lies under the top banner";
                }
        }
    // Starting j after i compares each pair once and never an element with itself.
    for (size_t i = 0; i < tops.size(); ++i)
        for (size_t j = i + 1; j < tops.size(); ++j) {
            const Placed &a = tops[i], &b = tops[j];
            if (a.element->drawOrder() != b.element->drawOrder()) continue;
            EXPECT_FALSE(a.rect.overlaps(b.rect))
                << describe(*a.element, a.rect) << " overlaps " << describe(*b.element, b.rect);
        }
    // Inside a panel (the layer above the HUD) every part stays within the panel and clear of
    // the panel's other parts; a caption on its own button is part of the button.
    std::vector<Placed> parts;
    for (const UiElement* e : activeComponents<UiElement>(engine)) {
        const UiElement* panel = elementAbove(*e);
        // Skips top-level elements, elements whose nearest parent element is drawn below order 10,
        // and whatever sits on a button.
        if (!panel || panel->drawOrder() < 10 || dynamic_cast<const Button*>(panel)) continue;
        const ScreenRect r = drawnRect(*e);
        EXPECT_TRUE(drawnRect(*panel).holds(r))
            << describe(*e, r) << " sticks out of \"" << panel->object().name() << "\"";
        // Each part is compared with the earlier parts of the same panel, so a pair is reported
        // once. Parts of different panels are not compared, even if one panel is nested in the
        // other.
        for (const Placed& p : parts)
            if (elementAbove(*p.element) == panel) {
                EXPECT_FALSE(p.rect.overlaps(r))
                    << describe(*p.element, p.rect) << " overlaps " << describe(*e, r) << " on \""
                    << panel->object().name() << "\"";
            }
        parts.push_back({e, r});
    }
    for (const UiText* t : activeComponents<UiText>(engine)) {
        // Only text directly under a button counts as a caption; longer texts elsewhere are free
        // to wrap.
        if (!t->object().parent() || !t->object().parent()->getComponent<Button>()) continue;
        for (const std::string& w : wrapped)
            EXPECT_NE(w, t->text()) << "the caption of \"" << t->object().parent()->name() << "\" wraps";
    }
}

// From the driver's seat the mirrors and the dashboard's speedometer are on the screen, clear of
// every control and gauge of the HUD and of the top banner.
void checkCockpit(Engine& engine, const std::string& moment) {
    SCOPED_TRACE(moment);
    std::vector<test::NamedRect> banners;
    // All visible banners are passed on here, whatever their position, while checkLayout looks
    // only at the top right one.
    if (const AdsSdk* ads = AdsSdk::find(engine))
        for (const BannerState& banner : ads->visibleBanners()) {
            const UiRect b = AdOverlay::bannerRect(banner, UiSystem::of(engine)->screenSize());
            banners.emplace_back("the banner", ScreenRect{b.centre - b.size * 0.5f, b.size});
        }
    test::expectCockpitClearOfHud(engine, banners);
}

// Presses and releases at the button's centre through the UI system, so the click takes the
// pointer route instead of calling the handler directly. Both calls use the same pointer id, which
// makes them one tap. If no active button has the name, the test is marked failed but the run goes
// on.
void clickButton(Engine& engine, const std::string& name) {
    for (Button* b : activeComponents<Button>(engine))
        if (b->object().name() == name) {
            UiSystem& ui = *UiSystem::of(engine);
            ui.pointerDown(7, b->screenCenter());
            ui.pointerUp(7, b->screenCenter());
            return;
        }
    ADD_FAILURE() << "no active button " << name;
}

class ScreenLayout : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenLayout, HudAndPanelsStayOnScreenClearOfTheInsetAndOfEachOther) {
    const ScreenCase c = GetParam();
    test::SceneFixture game;
    // The level number is saved before the scene loads, so the scene starts with it.
    game.settings().setInt(SavedKeys::kLevelNo, 1);
    game.engine.loadScene(SceneName::kGamePlay);
    DesktopRunner runner;
    runner.width = c.width;
    runner.height = c.height;
    runner.safeArea = c.insetPixels;
    test::setUpOffscreen(runner, 76);
    // A fixed step makes a frame number mean the same game time on a fast or slow machine: frame
    // 30 is half a second in.
    runner.fixedStep = 1.0 / 60;
    // The shape's name is part of the file name, so the runs do not overwrite each other's
    // pictures.
    runner.screenshot =
        std::filesystem::current_path() / "desktop-screenshots" / ("layout-" + std::string(c.name) + ".png");
    runner.beforeFrame = [&](Engine& engine, int64_t n) {
        GameManager* gm = GameManager::instance.get();
        if (!gm) return;
        // The objective panel is checked before frame 7 dismisses it; the bare HUD then gets until
        // frame 12 to settle.
        if (n == 6) {
            checkLayout(engine, runner.wrappedTexts, "on foot, with the objective");
            test::checkControls(engine, "on foot, with the objective");
        }
        if (n == 7) gm->ObjectiveOkBtnClick();
        if (n == 12) checkLayout(engine, runner.wrappedTexts, "on foot");
        if (n == 13) {
            // Takes the place of walking to the bus and getting in. The driving HUD is checked
            // eleven frames later.
            SceneObject& quick = engine.createObject("StartAtTheWheel");
            quick.addComponent<StartAtTheWheel>();
        }
        if (n == 24) checkLayout(engine, runner.wrappedTexts, "driving");
        // The driver's seat, then back to the follow view.
        if (n == 25) clickButton(engine, GamePlayScene::kCameraButton);
        if (n == 30) {
            checkLayout(engine, runner.wrappedTexts, "from the driver's seat");
            checkCockpit(engine, "from the driver's seat");
        }
        // The same camera button switches back, so the result panels below are checked over the
        // follow view.
        if (n == 31) clickButton(engine, GamePlayScene::kCameraButton);
        // The result panels, each on its own over the driving HUD.
        if (n == 33 && gm->MissioncompletePanel) gm->MissioncompletePanel->setActive(true);
        if (n == 38) checkLayout(engine, runner.wrappedTexts, "mission complete");
        // One panel goes off in the same frame the other comes on. Left on together they would
        // share the screen and fail the overlap check.
        if (n == 39 && gm->MissioncompletePanel && gm->MissionFailPanel) {
            gm->MissioncompletePanel->setActive(false);
            gm->MissionFailPanel->setActive(true);
        }
        if (n == 44) checkLayout(engine, runner.wrappedTexts, "mission failed");
        // Hidden before the pause panel opens on the next frame, for the same reason.
        if (n == 45 && gm->MissionFailPanel) gm->MissionFailPanel->setActive(false);
        if (n == 46) {
            clickButton(engine, GamePlayScene::kPauseButton);
            // The pause panel shows however the button reaches it.
            if (gm->PausePanel) gm->PausePanel->setActive(true);
        }
        if (n == 55) {
            checkLayout(engine, runner.wrappedTexts, "paused");
            test::checkControls(engine, "paused");
        }
        // The settings over the pause panel, page by page.
        if (n == 56) clickButton(engine, "settings");
        const std::array<std::pair<const char*, const char*>, 3> pages{
            {{"", "settings: sound"},
             {SettingsPanelBuilder::kGameTab, "settings: game"},
             {SettingsPanelBuilder::kKeysTab, "settings: keys"}}};
        for (size_t i = 0; i < pages.size(); ++i) {
            // Pages open on frames 58, 63 and 68 and are checked on 61, 66 and 71. A fourth page
            // would be checked on frame 76, past the end of the 76-frame run, so adding one means
            // lengthening the run.
            const int64_t at = 58 + 5 * static_cast<int64_t>(i);
            // Reads the first character of the name, so an entry with an empty name gets no click
            // and is checked as the settings opened.
            if (n == at && *pages[i].first) clickButton(engine, pages[i].first);
            if (n == at + 3) {
                checkLayout(engine, runner.wrappedTexts, pages[i].second);
                test::checkControls(engine, pages[i].second);
            }
        }
    };
    const int code = runner.run(game.engine);
    BUSRIDE_NEEDS_VIDEO(code == DesktopRunner::kNoVideo);
    ASSERT_EQ(code, 0);
    // The canvas keeps the screen's proportions at a fixed height: a 2400 by 1080 screen gives
    // 1600 by 720 units.
    const Vector2 canvas = UiSystem::of(game.engine)->screenSize();
    EXPECT_NEAR(canvas.y, 720, 0.5f) << "the short side is 720 units";
    EXPECT_NEAR(canvas.x / canvas.y, static_cast<float>(c.width) / static_cast<float>(c.height), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout, ::testing::ValuesIn(test::kScreenShapes),
                         [](const auto& info) {
                             return test::testName(std::string("layout-") + info.param.name);
                         });

}  // namespace
}  // namespace br
