#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "content/SceneCatalog.h"
#include "gameplay/GameManager.h"
#include "gameplay/SavedKeys.h"
#include "platform/PlatformServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/ui/UiSystem.h"
#include "support/Advance.h"
#include "support/ShippedContent.h"

namespace br::test {

/// The game as it runs, on a fake clock: an engine, its platform services (physics, render
/// settings, UI) and every scene registered from the shipped content. Use it as a member or a
/// base of a test fixture, or on its own in a test.
///
/// When the shipped content does not load, or a scene does not come up, it throws with the
/// reason, so the test fails with the loader's message instead of crashing.
class SceneFixture {
  public:
    Engine engine;
    PlatformServices services{engine};
    /// Seconds each frame run by this fixture lasts (loads and advance()).
    double frameStep;

    explicit SceneFixture(double step = kFrameStep) : frameStep(step) {
        if (!shippedContentLoads())
            throw std::runtime_error("the shipped content does not load: " +
                                     shippedContentResult().errorText());
        registerScenes(engine, shippedContent());
    }

    SettingsStore& settings() { return engine.settings(); }
    UiSystem& ui() { return services.ui(); }

    /// Loads a scene by name and runs two frames: the first builds it at its end, the second
    /// runs its objects' first frames.
    void loadScene(std::string_view name) {
        if (!engine.hasScene(name)) throw std::runtime_error("no scene named " + std::string(name));
        engine.loadScene(name);
        test::advanceFrames(engine, 2, frameStep);
    }

    /// Stores the level and bus (one left out keeps what the settings store holds; a fresh
    /// store means a fresh install) and loads the gameplay scene. Returns its game manager.
    GameManager& loadGameplay(std::optional<int> level = std::nullopt,
                              std::optional<int> bus = std::nullopt) {
        if (level) settings().setInt(SavedKeys::kLevelNo, *level);
        if (bus) settings().setInt(SavedKeys::kSelectedBus, *bus);
        loadScene(SceneName::kGamePlay);
        GameManager* gm = GameManager::instance.get();
        if (!gm) throw std::runtime_error("the gameplay scene came up without its game manager");
        return *gm;
    }

    /// Runs frames of `frameStep` until `seconds` have passed (game seconds at time scale 1).
    void advance(double seconds) { test::advance(engine, seconds, frameStep); }
    void advanceFrames(int frames) { test::advanceFrames(engine, frames, frameStep); }

    /// The first object with this name, active or not: the active scene first, then the
    /// kept-alive objects. nullptr when there is none.
    SceneObject* find(std::string_view name) const {
        for (const Scene* scene : {&engine.activeScene(), &engine.keepAliveScene()})
            for (size_t i = 0; i < scene->rootCount(); ++i) {
                SceneObject& root = scene->root(i);
                if (root.name() == name) return &root;
                if (SceneObject* found = root.findDescendant(name)) return found;
            }
        return nullptr;
    }
};

}  // namespace br::test
