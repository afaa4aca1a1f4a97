/*
 * Passes a component's requests on to the engine of its object: switching goes through
 * Engine::syncComponent, delays and routines through the scheduler, with the component given as
 * owner. m_object starts out null, so these calls need a component already attached to an object.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scheduler.h"

namespace br {

Transform& Component::transform() const {
    return m_object->transform();
}
Engine& Component::engine() const {
    return m_object->engine();
}
const Time& Component::time() const {
    return engine().time();
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && !m_dead && m_object->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // The switch-on or switch-off handler runs inside this call. On an inactive object neither
    // runs; the new flag takes effect when the object is activated.
    engine().syncComponent(*this);
}

void Component::invoke(std::string_view method, double seconds) {
    engine().scheduler().invoke(*this, method, seconds);
}
void Component::cancelInvoke() {
    engine().scheduler().cancelInvoke(*this);
}
void Component::cancelInvoke(std::string_view method) {
    engine().scheduler().cancelInvoke(*this, method);
}
bool Component::isInvoking(std::string_view method) const {
    return engine().scheduler().isInvoking(*this, method);
}

RoutineId Component::startRoutine(Routine routine) {
    // m_enabled is not tested, so a disabled component on an active object can still start
    // routines.
    if (m_dead || !m_object->activeInHierarchy()) {
        Log::error("ROUTINE: cannot start a routine on " + m_object->name() + ": the object is not active");
        return 0;
    }
    return engine().scheduler().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
    engine().scheduler().stop(id);
}
void Component::stopAllRoutines() {
    engine().scheduler().stopAll(*this);
}

bool Component::callMethod(std::string_view name) {
    // Names match exactly, case included, and the first match runs before this returns.
    for (const MethodEntry& m : methods())
        if (m.name == name) {
            m.call(*this);
            return true;
        }
    return false;
}

bool Component::hasMethod(std::string_view name) const {
    for (const MethodEntry& m : methods())
        if (m.name == name) return true;
    return false;
}

}  // namespace br
