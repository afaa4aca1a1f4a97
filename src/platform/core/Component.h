#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/core/MethodTableMacros.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace br {

class Engine;
class SceneObject;
class Transform;
class Collider;
struct Contact;

/// One method a component lets the engine call by name (scheduled calls, path-end calls).
struct MethodEntry {
    std::string_view name;
    void (*call)(class Component&);
};

/// Lists the methods of `Class` that may be called by name, spelled exactly as declared:
///     BR_METHODS(GameManager, ShowBanner, ObjectiveFunc)
/// The names come from the identifiers themselves, so a table and its methods cannot drift apart.
#define BR_METHODS(Class, ...)                                                                    \
    std::span<const ::br::MethodEntry> methods() const override {                                 \
        static constexpr ::br::MethodEntry kMethods[] = {BR_FOR_EACH_METHOD(Class, __VA_ARGS__)}; \
        return kMethods;                                                                          \
    }

/// Behaviour attached to a scene object. A component receives its handlers only while
/// it is enabled and its object is active in the hierarchy; docs/ARCHITECTURE.md gives the order.
class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *m_object; }
    Transform& transform() const;
    Engine& engine() const;
    const Time& time() const;

    /// The component's own switch.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    /// Enabled and on an object active in the hierarchy. While a scene loads this holds for every
    /// such component, even before its own switch-on handler has run.
    bool isActiveAndEnabled() const;

    // --- Delays ---------------------------------------------------------------
    /// Calls one of this component's listed methods by exact name after `seconds` of game time.
    void invoke(std::string_view method, double seconds);
    void cancelInvoke();
    void cancelInvoke(std::string_view method);
    bool isInvoking(std::string_view method) const;
    /// Starts a waiting routine owned by this component. It runs at once up to its first
    /// wait, and stops when the object is switched off or destroyed. Refused (logged) while
    /// the object is inactive.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    /// Calls a listed method by exact name; false (and nothing happens) for any other name.
    bool callMethod(std::string_view name);
    bool hasMethod(std::string_view name) const;
    /// The methods callable by name; classes declare theirs with BR_METHODS.
    virtual std::span<const MethodEntry> methods() const { return {}; }

    std::weak_ptr<const void> lifeToken() const { return m_self; }

    // --- Handlers, called by the engine -----------------------------------------
    /// Once, the first time the object is active (even if the component is disabled).
    virtual void onWake() {}
    /// Each time the component starts / stops receiving handlers.
    virtual void onSwitchOn() {}
    virtual void onSwitchOff() {}
    /// Once, before the first per-frame call, after the scene's wake and switch-on handlers.
    virtual void onFirstFrame() {}
    virtual void onFrame() {}
    /// Each fixed physics step (0.02 s of game time), before the physics world steps.
    virtual void onPhysicsStep() {}
    /// After the frame's per-frame handlers, scheduled calls and routines.
    virtual void onAfterFrame() {}
    virtual void onTriggerEntered(Collider& /*other*/) {}
    virtual void onTriggerStayed(Collider& /*other*/) {}
    virtual void onTriggerLeft(Collider& /*other*/) {}
    virtual void onContact(const Contact& /*contact*/) {}
    /// The app goes to the background (true) or comes back (false).
    virtual void onAppBackground(bool /*background*/) {}
    /// At the end of the frame the object or component is destroyed in (only if it woke).
    virtual void onDestroyed() {}

  private:
    friend class Engine;
    friend class SceneObject;
    friend class Scheduler;

    SceneObject* m_object = nullptr;
    std::weak_ptr<Component> m_self;
    bool m_enabled = true;
    bool m_active = false;
    bool m_woken = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_dead = false;
    bool m_wantsFrame = false;
    bool m_wantsPhysics = false;
    bool m_wantsAfterFrame = false;
    int m_routines = 0;
};

}  // namespace br
