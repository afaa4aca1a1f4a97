#include "platform/core/Engine.h"

#include <algorithm>
#include <cctype>

#include "platform/core/AppServices.h"
#include "platform/core/Component.h"
#include "platform/core/Guarded.h"
#include "platform/core/InputState.h"
#include "platform/core/Log.h"
#include "platform/core/PhysicsStepper.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scheduler.h"
#include "platform/core/SettingsStore.h"

namespace br {
namespace {

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A handler that throws is logged and the frame goes on: one broken controller must not stop the game.
template <class Fn>
void guarded(Component& c, const char* what, Fn&& fn) {
    runGuarded(fn, [&](const std::string& error) {
        Log::error(std::string("ENGINE: ") + what + " handler of " + c.object().name() + " threw: " + error);
    });
}

}  // namespace

Engine::Engine(EngineConfig config)
    : m_config(std::move(config)),
      m_settings(std::make_unique<SettingsStore>(m_config.settingsFile, m_config.storage)),
      m_app(std::make_unique<AppServices>()),
      m_input(std::make_unique<InputState>()),
      m_random(std::make_unique<Random>(m_config.seed)),
      m_scheduler(std::make_unique<Scheduler>(m_time)),
      m_activeScene(std::make_unique<Scene>(*this, "", -1)),
      m_keepAliveScene(std::make_unique<Scene>(*this, "KeepAlive", -1)) {}

Engine::~Engine() {
    destroyAllObjects();
    m_settings->flush();
}

void Engine::destroyAllObjects() {
    // Tear down as a scene unload would, so every destroy handler runs and routines end first.
    for (Scene* scene : {m_activeScene.get(), m_keepAliveScene.get()})
        for (auto& root : std::vector(scene->m_roots))
            destroyNow(*root);
    purgeDead();
    m_activeScene->m_roots.clear();
    m_keepAliveScene->m_roots.clear();
}

// --- Objects ---------------------------------------------------------------------------------

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
    return create(parent ? *parent->scene() : *m_activeScene, std::move(name), parent);
}

SceneObject& Engine::create(Scene& scene, std::string name, SceneObject* parent) {
    auto object = std::make_shared<SceneObject>(*this, &scene, std::move(name));
    SceneObject& ref = *object;
    if (parent) {
        ref.m_scene = parent->m_scene;
        ref.m_parent = parent;
        parent->m_children.push_back(std::move(object));
    } else {
        scene.m_roots.push_back(std::move(object));
    }
    ref.m_activeInHierarchy = !m_building && (!parent || parent->activeInHierarchy());
    return ref;
}

void Engine::componentAdded(Component& c, bool wantsFrame, bool wantsPhysics, bool wantsAfterFrame) {
    c.m_wantsFrame = wantsFrame;
    c.m_wantsPhysics = wantsPhysics;
    c.m_wantsAfterFrame = wantsAfterFrame;
    m_components.push_back(&c);
    if (wantsFrame) m_frameList.push_back(&c);
    if (wantsPhysics) m_physicsList.push_back(&c);
    if (wantsAfterFrame) m_afterFrameList.push_back(&c);
    if (!m_building) syncComponent(c);
}

void Engine::destroy(SceneObject& object) {
    if (object.m_destroyPending) return;
    object.m_destroyPending = true;
    m_destroyQueue.emplace_back(&object);
}

void Engine::destroy(Component& component) {
    if (component.m_dead) return;
    m_componentDestroyQueue.push_back(&component);
}

void Engine::keepAlive(SceneObject& object) {
    SceneObject* root = &object;
    while (root->m_parent)
        root = root->m_parent;
    if (root->m_scene == m_keepAliveScene.get()) return;
    auto& roots = root->m_scene->m_roots;
    auto it = std::find_if(roots.begin(), roots.end(), [root](auto& p) { return p.get() == root; });
    if (it == roots.end()) return;
    m_keepAliveScene->m_roots.push_back(*it);
    roots.erase(it);
    root->setSceneRecursive(m_keepAliveScene.get());
}

void Engine::walk(const Scene& scene, const std::function<bool(SceneObject&)>& visit) const {
    // Depth first over objects active in the hierarchy; `visit` returns false to stop.
    std::function<bool(SceneObject&)> go = [&](SceneObject& o) {
        if (!o.activeInHierarchy() || o.m_destroyPending) return true;
        if (!visit(o)) return false;
        for (auto& c : o.m_children)
            if (!go(*c)) return false;
        return true;
    };
    for (auto& r : scene.m_roots)
        if (!go(*r)) return;
}

SceneObject* Engine::findFirst(const std::function<bool(const SceneObject&)>& match) const {
    SceneObject* found = nullptr;
    for (const Scene* s : {m_activeScene.get(), m_keepAliveScene.get()}) {
        walk(*s, [&](SceneObject& o) {
            if (!match(o)) return true;
            found = &o;
            return false;
        });
        if (found) break;
    }
    return found;
}

SceneObject* Engine::find(std::string_view name) const {
    return findFirst([name](const SceneObject& o) { return o.name() == name; });
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
    return findFirst([tag](const SceneObject& o) { return o.compareTag(tag); });
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (const Scene* s : {m_activeScene.get(), m_keepAliveScene.get()})
        walk(*s, [&](SceneObject& o) {
            if (o.tag() == tag) out.push_back(&o);
            return true;
        });
    return out;
}

// --- Activation ------------------------------------------------------------------------------

// Switching on goes parent first, then children in order; within an object, components in the
// order they were added, each woken before it is switched on. Switching off goes children first.
void Engine::updateActivation(SceneObject& object, bool parentActive) {
    bool active = parentActive && object.m_activeSelf && !object.m_destroyPending;
    if (active) {
        object.m_activeInHierarchy = true;
        for (size_t i = 0; i < object.m_components.size(); ++i)
            syncComponent(*object.m_components[i]);
        // Copy: a handler may re-parent or create children while we walk them.
        auto children = object.m_children;
        for (auto& c : children)
            if (c->m_parent == &object) updateActivation(*c, object.activeInHierarchy());
        return;
    }
    bool was = object.m_activeInHierarchy;
    object.m_activeInHierarchy = false;
    auto children = object.m_children;
    for (auto& c : children)
        if (c->m_parent == &object) updateActivation(*c, false);
    for (size_t i = 0; i < object.m_components.size(); ++i) {
        Component& c = *object.m_components[i];
        syncComponent(c);
        if (was) m_scheduler->stopAll(c);
    }
}

void Engine::markActive(SceneObject& object, bool parentActive) {
    object.m_activeInHierarchy = parentActive && object.m_activeSelf && !object.m_destroyPending;
    for (auto& c : object.m_children)
        markActive(*c, object.m_activeInHierarchy);
}

void Engine::syncComponent(Component& c) {
    if (m_building || c.m_dead) return;
    SceneObject& o = *c.m_object;
    if (o.m_activeInHierarchy && !c.m_woken) {
        c.m_woken = true;
        guarded(c, "wake", [&] { c.onWake(); });
    }
    bool want = c.m_enabled && o.m_activeInHierarchy && !c.m_dead;
    if (want == c.m_active) return;
    c.m_active = want;
    if (want) {
        if (!c.m_started && !c.m_startQueued) {
            c.m_startQueued = true;
            m_firstFrameQueue.push_back(&c);
        }
        guarded(c, "switch-on", [&] { c.onSwitchOn(); });
    } else {
        guarded(c, "switch-off", [&] { c.onSwitchOff(); });
    }
}

// --- Loop ------------------------------------------------------------------------------------

void Engine::setTimeScale(float scale) {
    m_time.timeScale = std::max(0.0f, scale);
}

void Engine::frame(double realStepSeconds) {
    double real = std::clamp(realStepSeconds, 0.0, static_cast<double>(m_config.maxRealStep));
    ++m_time.frameCount;
    m_time.realDeltaTime = static_cast<float>(real);
    m_time.realTime += real;
    m_time.deltaTime = static_cast<float>(real * m_time.timeScale);
    m_time.gameTime += real * m_time.timeScale;

    runFirstFrames();
    runPhysicsSteps();
    each(m_frameList, [](Component& c) { c.onFrame(); });
    m_scheduler->run();
    each(m_afterFrameList, [](Component& c) { c.onAfterFrame(); });
    endOfFrame();
}

template <class Fn>
void Engine::each(std::vector<Component*>& list, Fn&& handler) {
    // Components added during the pass are appended and wait for the next one.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c->m_active || !c->m_started) continue;
        runGuarded([&] { handler(*c); },
                   [&](const std::string& error) {
                       Log::error("ENGINE: handler of " + c->object().name() + " threw: " + error);
                   });
    }
}

void Engine::runFirstFrames() {
    if (m_firstFrameQueue.empty()) return;
    // Components queued while these run (created now) start on the next frame.
    std::vector<Component*> queue;
    queue.swap(m_firstFrameQueue);
    for (Component* c : queue) {
        if (c->m_dead) continue;
        if (!c->m_active) {
            // Switched off before its first frame: it starts when switched on again.
            c->m_startQueued = false;
            continue;
        }
        c->m_started = true;
        c->m_startQueued = false;
        guarded(*c, "first-frame", [&] { c->onFirstFrame(); });
    }
}

void Engine::runPhysicsSteps() {
    const float fixed = m_time.fixedDeltaTime;
    m_physicsAccumulator += m_time.deltaTime;
    int steps = 0;
    float frameDelta = m_time.deltaTime;
    while (m_physicsAccumulator + 1e-7 >= fixed) {
        if (steps == m_config.maxPhysicsStepsPerFrame) {
            // Too far behind: drop the backlog rather than spiral.
            m_physicsAccumulator = 0;
            break;
        }
        m_physicsAccumulator -= fixed;
        ++steps;
        m_time.inPhysicsStep = true;
        m_time.deltaTime = fixed;
        each(m_physicsList, [](Component& c) { c.onPhysicsStep(); });
        if (m_physics) m_physics->step(fixed);
        m_time.inPhysicsStep = false;
        m_time.deltaTime = frameDelta;
    }
    if (m_physicsAccumulator < 0) m_physicsAccumulator = 0;
}

void Engine::endOfFrame() {
    for (size_t i = 0; i < m_componentDestroyQueue.size(); ++i)
        retire(*m_componentDestroyQueue[i]);
    m_componentDestroyQueue.clear();
    // A destroy handler may destroy more objects; they go in this same pass.
    for (size_t i = 0; i < m_destroyQueue.size(); ++i)
        if (SceneObject* o = m_destroyQueue[i].get()) destroyNow(*o);
    m_destroyQueue.clear();
    purgeDead();

    advanceBackgroundLoads();
    if (m_pendingLoad) {
        const SceneEntry* entry = m_pendingLoad;
        m_pendingLoad = nullptr;
        switchScene(*entry);
    }
    m_settings->saveIfDue(m_time.realTime);
    m_input->endFrame();
}

void Engine::retire(Component& c) {
    if (c.m_dead) return;
    if (c.m_active) {
        c.m_active = false;
        guarded(c, "switch-off", [&] { c.onSwitchOff(); });
    }
    if (c.m_woken) guarded(c, "destroy", [&] { c.onDestroyed(); });
    m_scheduler->stopAll(c);
    c.m_dead = true;
    m_haveDead = true;
}

void Engine::destroyNow(SceneObject& object) {
    object.m_destroyPending = true;
    // An object without components must be freed too, so its handles go empty.
    m_haveDead = true;
    // Children first, like switching off.
    auto children = object.m_children;
    for (auto& child : children)
        destroyNow(*child);
    for (auto& c : object.m_components)
        retire(*c);
    object.m_activeInHierarchy = false;
}

void Engine::purgeDead() {
    if (!m_haveDead) return;
    m_haveDead = false;
    // Routine frames may refer to their owners: end them before any component is freed.
    m_scheduler->collect();
    auto dead = [](Component* c) { return c->m_dead; };
    std::erase_if(m_components, dead);
    std::erase_if(m_frameList, dead);
    std::erase_if(m_physicsList, dead);
    std::erase_if(m_afterFrameList, dead);
    std::erase_if(m_firstFrameQueue, dead);

    // Free: drop destroyed objects from their parents (or scenes), and dead components.
    std::function<void(std::vector<std::shared_ptr<SceneObject>>&)> prune =
        [&](std::vector<std::shared_ptr<SceneObject>>& list) {
            std::erase_if(list, [](auto& o) { return o->m_destroyPending; });
            for (auto& o : list) {
                std::erase_if(o->m_components, [](auto& c) { return c->m_dead; });
                prune(o->m_children);
            }
        };
    prune(m_activeScene->m_roots);
    prune(m_keepAliveScene->m_roots);
}

// --- Scenes ----------------------------------------------------------------------------------

void Engine::registerScene(std::string name, int buildIndex, SceneBuilder builder) {
    m_sceneTable.push_back({std::move(name), buildIndex, std::move(builder)});
}

const Engine::SceneEntry* Engine::lookup(std::string_view name) const {
    for (auto& e : m_sceneTable)
        if (sameName(e.name, name)) return &e;
    return nullptr;
}

const Engine::SceneEntry* Engine::lookup(int buildIndex) const {
    for (auto& e : m_sceneTable)
        if (e.buildIndex == buildIndex) return &e;
    return nullptr;
}

bool Engine::hasScene(std::string_view name) const {
    return lookup(name) != nullptr;
}

const Engine::SceneEntry* Engine::lookupOrLog(std::string_view name) const {
    const SceneEntry* e = lookup(name);
    if (!e) Log::error("SCENE: no scene named \"" + std::string(name) + "\" is registered");
    return e;
}

const Engine::SceneEntry* Engine::lookupOrLog(int buildIndex) const {
    const SceneEntry* e = lookup(buildIndex);
    if (!e) Log::error("SCENE: no scene at build position " + std::to_string(buildIndex));
    return e;
}

void Engine::loadScene(std::string_view name) {
    if (const SceneEntry* e = lookupOrLog(name)) m_pendingLoad = e;
}

void Engine::loadScene(int buildIndex) {
    if (const SceneEntry* e = lookupOrLog(buildIndex)) m_pendingLoad = e;
}

std::shared_ptr<LoadOperation> Engine::loadSceneAsync(std::string_view name) {
    return startBackgroundLoad(lookupOrLog(name));
}

std::shared_ptr<LoadOperation> Engine::loadSceneAsync(int buildIndex) {
    return startBackgroundLoad(lookupOrLog(buildIndex));
}

std::shared_ptr<LoadOperation> Engine::startBackgroundLoad(const SceneEntry* entry) {
    if (!entry) return nullptr;
    auto op = std::make_shared<LoadOperation>();
    op->m_sceneName = entry->name;
    m_backgroundLoads.push_back({entry, op});
    return op;
}

void Engine::advanceBackgroundLoads() {
    if (m_backgroundLoads.empty()) return;
    // Loads run one after another, like a device's loading thread.
    PendingLoad& load = m_backgroundLoads.front();
    LoadOperation& op = *load.op;
    float rate = m_backgroundLoadSeconds > 0 ? 0.9f * m_time.realDeltaTime / m_backgroundLoadSeconds : 0.9f;
    op.m_progress = std::min(0.9f, op.m_progress + rate);
    if (op.m_progress < 0.9f || !op.allowSceneActivation) return;
    PendingLoad done = std::move(load);
    m_backgroundLoads.erase(m_backgroundLoads.begin());
    switchScene(*done.entry);
    done.op->m_progress = 1.0f;
    done.op->m_done = true;
}

void Engine::switchScene(const SceneEntry& entry) {
    // Unload: every object of the old scene goes, and every handle to it reads empty.
    for (auto& root : std::vector(m_activeScene->m_roots))
        destroyNow(*root);
    purgeDead();
    // A load still held back for a tap belongs to the scene being left: nothing will let it in
    // any more, and as loads run one after another it would hold up every later one.
    std::erase_if(m_backgroundLoads, [](const PendingLoad& load) {
        if (load.op->allowSceneActivation) return false;
        Log::info("SCENE: dropped the held-back load of \"" + load.op->sceneName() + "\"");
        return true;
    });
    m_activeScene = std::make_unique<Scene>(*this, entry.name, entry.buildIndex);

    // Build with handlers held back, then wake and switch on the whole scene before any
    // of its first-frame handlers (those run at the start of the next frame).
    ++m_building;
    runGuarded([&] { entry.builder(*m_activeScene); },
               [&](const std::string& error) {
                   Log::error("SCENE: building \"" + entry.name + "\" failed: " + error);
               });
    --m_building;
    Log::info("SCENE: loaded \"" + entry.name + "\"");
    // Every object of the scene counts as active in the hierarchy before any handler runs, so a
    // switch-on handler finds the rest of the scene by name or tag.
    for (auto& root : m_activeScene->m_roots)
        markActive(*root, true);
    // Objects the builder kept alive belong to the keep-alive scene by now; they wake with the rest.
    for (Scene* scene : {m_activeScene.get(), m_keepAliveScene.get()})
        for (auto& root : std::vector(scene->m_roots))
            updateActivation(*root, true);
}

// --- App -------------------------------------------------------------------------------------

void Engine::setAppInBackground(bool background) {
    if (background == m_inBackground) return;
    m_inBackground = background;
    // A handler may add or remove handlers: walk a copy.
    for (const auto& [owner, handler] : std::vector(m_backgroundHandlers))
        handler(background);
    const size_t count = m_components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = m_components[i];
        if (c->m_active) guarded(*c, "background", [&] { c->onAppBackground(background); });
    }
    // An app in the background may be ended without another word (a phone reclaims its memory,
    // a browser tab is closed): what its handlers just changed is saved now, not next frame.
    if (background) m_settings->saveIfDue(m_time.realTime);
}

void Engine::addBackgroundHandler(const void* owner, std::function<void(bool)> handler) {
    m_backgroundHandlers.emplace_back(owner, std::move(handler));
}

void Engine::removeBackgroundHandlers(const void* owner) {
    std::erase_if(m_backgroundHandlers, [owner](const auto& entry) { return entry.first == owner; });
}

}  // namespace br
