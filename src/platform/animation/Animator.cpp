/*
 * Keeps named, typed parameters and derives from them a state, the open amount of meshes and a
 * figure's action. Setters only store values; evaluate() applies the state rules and then writes
 * the open amount, while figureAction() works out its answer when asked. Every parameter is stored
 * as a float beside its type, with bools and triggers as 0 or 1. State changes can call methods by
 * name on the components of the same object.
 */
#include "platform/animation/Animator.h"

#include <cctype>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

namespace br {

namespace {
const char* typeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "integer";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}
}  // namespace

Animator::Parameter* Animator::find(std::string_view name, AnimatorParameterType type) {
    auto it = m_parameters.find(name);
    // A missing parameter and one of another type both give null, so the getters fall back to
    // false or 0 without a warning.
    return it != m_parameters.end() && it->second.type == type ? &it->second : nullptr;
}

const Animator::Parameter* Animator::find(std::string_view name, AnimatorParameterType type) const {
    auto it = m_parameters.find(name);
    return it != m_parameters.end() && it->second.type == type ? &it->second : nullptr;
}

// The first write creates the parameter and fixes its type, whichever setter made it.
void Animator::set(std::string_view name, AnimatorParameterType type, float value) {
    auto it = m_parameters.find(name);
    if (it == m_parameters.end()) {
        m_parameters.emplace(std::string(name), Parameter{type, value});
        return;
    }
    if (it->second.type != type) {
        // A parameter keeps its first type; a mismatched write is a content mistake.
        Log::warning("ANIMATION: parameter \"" + std::string(name) + "\" of " + object().name() + " is a " +
                     typeName(it->second.type) + ", not a " + typeName(type) + "; ignored");
        return;
    }
    it->second.value = value;
}

void Animator::setBool(std::string_view name, bool value) {
    set(name, AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}

bool Animator::getBool(std::string_view name) const {
    const Parameter* p = find(name, AnimatorParameterType::Bool);
    return p && p->value != 0;
}

void Animator::setFloat(std::string_view name, float value) {
    set(name, AnimatorParameterType::Float, value);
}

float Animator::getFloat(std::string_view name) const {
    const Parameter* p = find(name, AnimatorParameterType::Float);
    return p ? p->value : 0.0f;
}

// Kept as a float, which holds whole numbers exactly only up to 16,777,216 in size.
void Animator::setInteger(std::string_view name, int value) {
    set(name, AnimatorParameterType::Int, static_cast<float>(value));
}

int Animator::getInteger(std::string_view name) const {
    const Parameter* p = find(name, AnimatorParameterType::Int);
    return p ? static_cast<int>(std::lround(p->value)) : 0;
}

void Animator::setTrigger(std::string_view name) {
    set(name, AnimatorParameterType::Trigger, 1);
}

void Animator::resetTrigger(std::string_view name) {
    // Unlike setTrigger(), this doesn't create a missing parameter.
    if (Parameter* p = find(name, AnimatorParameterType::Trigger)) p->value = 0;
}

bool Animator::isTriggerSet(std::string_view name) const {
    const Parameter* p = find(name, AnimatorParameterType::Trigger);
    return p && p->value != 0;
}

// Reads and clears in one step, so each setting of a trigger is reported to one caller only.
bool Animator::consumeTrigger(std::string_view name) {
    Parameter* p = find(name, AnimatorParameterType::Trigger);
    if (!p || p->value == 0) return false;
    p->value = 0;
    return true;
}

bool Animator::hasParameter(std::string_view name) const {
    return m_parameters.contains(name);
}

bool Animator::holds(const AnimatorCondition& c) const {
    auto it = m_parameters.find(c.parameter);
    // A parameter not yet written reads as 0, so IsFalse holds for it and Greater than 0.5
    // doesn't. The type isn't checked here: a set trigger also satisfies IsTrue, but only a
    // Triggered condition makes a rule use it up.
    const float v = it == m_parameters.end() ? 0.0f : it->second.value;
    using Test = AnimatorCondition::Test;
    switch (c.test) {
        case Test::IsTrue:
            return v != 0;
        case Test::IsFalse:
            return v == 0;
        case Test::Greater:
            return v > c.threshold;
        case Test::Less:
            return v < c.threshold;
        case Test::Triggered:
            return isTriggerSet(c.parameter);
    }
    return false;
}

void Animator::evaluate() {
    // Rules run first, so a trigger used up by a rule already reads as unset when the open
    // conditions are tested.
    applyRules();
    writeOpenAmount();
}

void Animator::applyRules() {
    // List order is priority: the first rule whose conditions all hold ends the pass, even if it
    // names the current state. A rule without conditions always matches, so rules after it are not
    // reached.
    for (const AnimatorStateRule& rule : m_rules) {
        bool all = true;
        for (const AnimatorCondition& c : rule.conditions)
            all = all && holds(c);
        if (!all) continue;
        // Only the matching rule uses up its triggers; those of rules that failed stay set for a
        // later pass.
        for (const AnimatorCondition& c : rule.conditions)
            if (c.test == AnimatorCondition::Test::Triggered) resetTrigger(c.parameter);
        const std::string before = m_state;
        m_state = rule.state;
        // Staying in the same state fires no events, though the triggers above are already spent.
        if (before == m_state) return;
        // Iterates over a copy, so a called method may change m_events without invalidating the
        // loop.
        const std::vector<StateEvent> events = m_events;
        for (const StateEvent& e : events)
            if (e.from == before && e.to == m_state)
                for (Component* c : object().getComponents<Component>())
                    c->callMethod(e.method);
        return;
    }
}

bool Animator::openNow() const {
    // Without this, an empty list would count as all conditions met.
    if (m_openWhen.empty()) return false;
    for (const AnimatorCondition& c : m_openWhen)
        if (!holds(c)) return false;
    return true;
}

void Animator::writeOpenAmount() {
    // With no open conditions the meshes keep the amount they have, rather than being forced to 0.
    if (m_openWhen.empty()) return;
    const float amount = openNow() ? 1.0f : 0.0f;
    // Meshes below a nested Animator are also found here; the parent check leaves them to their
    // own Animator, so the two don't overwrite each other.
    for (MeshRenderer* r : object().getComponentsInChildren<MeshRenderer>(true))
        if (r->object().getComponentInParent<Animator>() == this) r->setOpenAmount(amount);
}

FigureAction Animator::figureAction() const {
    if (!m_figureActions) return m_figureAction;
    const FigureActionMap& map = *m_figureActions;
    // A state name takes precedence over flags and speeds: once one is set, they are not
    // consulted, even if no word matches.
    if (!m_state.empty()) {
        std::string state;
        for (char c : m_state)
            state += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Words match anywhere in the lower-cased state, so "run" matches "FastRun", while a word
        // containing capitals can't match. The first match in map order wins.
        for (const auto& [word, action] : map.stateWords)
            if (state.find(word) != std::string::npos) return action;
        return FigureAction::Standing;
    }
    for (const auto& [flag, action] : map.flags)
        if (getBool(flag)) return action;
    for (const std::string& name : map.speeds) {
        // The sign is dropped, so backward movement counts too. With walkAbove 0.5 and runAbove 4,
        // a speed of -5 runs and 2 walks; at 0.5 or below the next named speed is tried.
        const float v = std::abs(getFloat(name));
        if (v > map.runAbove) return FigureAction::Running;
        if (v > map.walkAbove) return FigureAction::Walking;
    }
    return FigureAction::Standing;
}

}  // namespace br
