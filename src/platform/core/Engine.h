#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Time.h"

namespace br {

// What the engine's interface names; include the header of each one used.
class AppServices;
class Component;
class InputState;
class LoadOperation;
class PhysicsStepper;
class Random;
class Scene;
class SceneObject;
class Scheduler;
class SettingsStore;
class Storage;
template <class T>
class Ref;
/// Fills a scene when it loads (as in Scene.h).
using SceneBuilder = std::function<void(Scene&)>;

struct EngineConfig {
    /// Settings file; empty keeps settings in memory only (tests).
    std::filesystem::path settingsFile;
    /// Where the settings file is read and written (not owned); nullptr: the machine's files.
    Storage* storage = nullptr;
    /// Seed of the run's one random generator.
    uint64_t seed = 1;
    /// Longest real step a frame may take, in seconds; longer stalls are cut to this.
    float maxRealStep = 0.1f;
    /// Most physics steps run in one frame; game time beyond them is dropped.
    int maxPhysicsStepsPerFrame = 8;
};

/// The engine: objects and their lifecycle, the frame loop and its time, scheduled calls and
/// routines, scenes, and the app's services. One thread; everything in a fixed order.
class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- Objects -------------------------------------------------------------------------
    /// Creates an object in the active scene, under `parent` or as a root.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    /// Destroys the object and its children at the end of the frame.
    void destroy(SceneObject& object);
    void destroy(Component& component);
    /// The root object and its children survive scene loads from now on.
    void keepAlive(SceneObject& object);
    /// Destroys every object of every scene at once, kept-alive ones too, running their
    /// switch-off and destroy handlers (before the subsystems they use go away).
    void destroyAllObjects();
    /// First object active in the hierarchy with this name / tag (active scene, then kept-alive).
    SceneObject* find(std::string_view name) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    /// First object active in the hierarchy that `match` accepts (active scene, then kept-alive).
    SceneObject* findFirst(const std::function<bool(const SceneObject&)>& match) const;

    // --- Loop and time -------------------------------------------------------------------
    /// Runs one frame: the real step (clamped) becomes game time via the time scale.
    void frame(double realStepSeconds);
    const Time& time() const { return m_time; }
    /// Sets the global time scale (clamped to >= 0); it survives scene loads.
    void setTimeScale(float scale);
    /// The physics world to step each fixed step (not owned; nullptr for none).
    void setPhysics(PhysicsStepper* physics) { m_physics = physics; }
    PhysicsStepper* physics() const { return m_physics; }

    // --- Scenes --------------------------------------------------------------------------
    /// Registers a scene by name (matched without regard to case) at a build position.
    void registerScene(std::string name, int buildIndex, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    /// Replaces the active scene at the end of this frame. Unknown names are logged and ignored.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    /// Loads in the background; see LoadOperation. Unknown names give nullptr and a log line.
    std::shared_ptr<LoadOperation> loadSceneAsync(std::string_view name);
    std::shared_ptr<LoadOperation> loadSceneAsync(int buildIndex);
    /// Real seconds a background load takes to reach 0.9 (content loading time on a device).
    void setBackgroundLoadSeconds(float seconds) { m_backgroundLoadSeconds = seconds; }
    Scene& activeScene() const { return *m_activeScene; }
    Scene& keepAliveScene() const { return *m_keepAliveScene; }

    // --- App -------------------------------------------------------------------------------
    /// The app lost (true) or regained (false) the screen: runs the background handlers.
    void setAppInBackground(bool background);
    bool appInBackground() const { return m_inBackground; }
    /// Engine subsystems (not components) that react to the app leaving or regaining the screen:
    /// `handler` runs before the components' background handlers, in the order added. `owner`
    /// keys the handlers for removal; remove them before the owner goes away.
    void addBackgroundHandler(const void* owner, std::function<void(bool background)> handler);
    void removeBackgroundHandlers(const void* owner);

    SettingsStore& settings() { return *m_settings; }
    AppServices& app() { return *m_app; }
    /// Keyboard and controller state written by the backend (empty on a phone and headless).
    InputState& input() { return *m_input; }
    Random& random() { return *m_random; }
    Scheduler& scheduler() { return *m_scheduler; }

    /// Engine-wide subsystems (physics world, UI canvas, ads SDK...) registered by type, so a
    /// component finds the one serving its engine. Not owned; the registrant unregisters itself.
    template <class T>
    void setService(T* service) {
        if (service)
            m_services[std::type_index(typeid(T))] = service;
        else
            m_services.erase(std::type_index(typeid(T)));
    }
    template <class T>
    T* service() const {
        auto it = m_services.find(std::type_index(typeid(T)));
        return it == m_services.end() ? nullptr : static_cast<T*>(it->second);
    }

    /// Components alive (diagnostics, benchmarks).
    size_t componentCount() const { return m_components.size(); }

  private:
    friend class SceneObject;
    friend class Component;
    friend class Scene;

    struct SceneEntry {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };
    struct PendingLoad {
        const SceneEntry* entry = nullptr;
        std::shared_ptr<LoadOperation> op;
    };

    const SceneEntry* lookup(std::string_view name) const;
    const SceneEntry* lookup(int buildIndex) const;
    /// As lookup, and logs a scene that is not registered.
    const SceneEntry* lookupOrLog(std::string_view name) const;
    const SceneEntry* lookupOrLog(int buildIndex) const;
    std::shared_ptr<LoadOperation> startBackgroundLoad(const SceneEntry* entry);
    SceneObject& create(Scene& scene, std::string name, SceneObject* parent);
    void componentAdded(Component& c, bool wantsFrame, bool wantsPhysics, bool wantsAfterFrame);
    void updateActivation(SceneObject& object, bool parentActive);
    void syncComponent(Component& c);
    void markActive(SceneObject& object, bool parentActive);
    void runFirstFrames();
    void runPhysicsSteps();
    template <class Fn>
    void each(std::vector<Component*>& list, Fn&& handler);
    void endOfFrame();
    void destroyNow(SceneObject& object);
    void retire(Component& c);
    void purgeDead();
    void switchScene(const SceneEntry& entry);
    void advanceBackgroundLoads();
    void walk(const Scene& scene, const std::function<bool(SceneObject&)>& visit) const;

    EngineConfig m_config;
    Time m_time;
    double m_physicsAccumulator = 0;
    PhysicsStepper* m_physics = nullptr;
    // Kept behind pointers so that including this header does not pull in theirs.
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<AppServices> m_app;
    std::unique_ptr<InputState> m_input;
    std::unique_ptr<Random> m_random;
    std::unique_ptr<Scheduler> m_scheduler;

    std::vector<SceneEntry> m_sceneTable;
    std::unique_ptr<Scene> m_activeScene;
    std::unique_ptr<Scene> m_keepAliveScene;
    const SceneEntry* m_pendingLoad = nullptr;
    std::vector<PendingLoad> m_backgroundLoads;
    float m_backgroundLoadSeconds = 0.5f;
    int m_building = 0;

    // Every live component in creation order, and the ones wanting each frame pass.
    std::vector<Component*> m_components;
    std::vector<Component*> m_frameList;
    std::vector<Component*> m_physicsList;
    std::vector<Component*> m_afterFrameList;
    std::vector<Component*> m_firstFrameQueue;
    std::vector<Ref<SceneObject>> m_destroyQueue;
    std::vector<Component*> m_componentDestroyQueue;
    std::unordered_map<std::type_index, void*> m_services;
    std::vector<std::pair<const void*, std::function<void(bool)>>> m_backgroundHandlers;
    bool m_haveDead = false;
    bool m_inBackground = false;
};

}  // namespace br
