/*
 * Keeps the object tree consistent: child lists and scene root lists hold the shared pointers,
 * while m_parent and m_scene are raw back pointers that must agree with them. Moving an object or
 * switching it changes its own state first, then the engine's activation walk brings the hierarchy
 * state up to date, except while the engine is building. Searches follow list order and return the
 * first match.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace br {
SceneObject::SceneObject(Engine& engine, Scene* scene, std::string name)
    : m_engine(engine), m_scene(scene), m_name(std::move(name)), m_transform(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    return m_activeInHierarchy;
}

SceneObject* SceneObject::child(size_t index) const {
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

// An empty path gives nullptr. For "a/b" the first pass steps to child "a" and the second to its
// child "b". There is no backtracking: with two children named "a", only the first is searched for
// "b".
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& c : at->m_children)
            if (c->m_name == part) {
                next = c.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at == this ? nullptr : at);
}

SceneObject* SceneObject::findDescendant(std::string_view name) const {
    for (auto& c : m_children) {
        if (c->m_name == name) return c.get();
        if (SceneObject* d = c->findDescendant(name)) return d;
    }
    return nullptr;
}

size_t SceneObject::siblingIndex() const {
    const auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

bool SceneObject::isChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = m_parent; p; p = p->m_parent)
        if (p == &ancestor) return true;
    return false;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
    // Refusing a descendant as parent prevents a cycle, which would cut the branch off from its
    // scene.
    if (parent == m_parent || parent == this || (parent && parent->isChildOf(*this))) return;
    Vector3 pos = m_transform.position();
    Quaternion rot = m_transform.rotation();
    Vector3 scale = m_transform.lossyScale();

    auto& from = m_parent ? m_parent->m_children : m_scene->m_roots;
    auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
    // Keeps the object alive through the move, because the list entry erased next may be its last
    // owner.
    std::shared_ptr<SceneObject> self = *it;
    from.erase(it);
    if (parent) {
        setSceneRecursive(parent->m_scene);
        parent->m_children.push_back(self);
    } else {
        m_scene->m_roots.push_back(self);
    }
    m_parent = parent;

    if (keepWorldPose) {
        m_transform.setPosition(pos);
        m_transform.setRotation(rot);
        Vector3 parentScale = parent ? parent->transform().lossyScale() : Vector3(1);
        // Per axis, a world scale of 6 under a parent scale of 2 becomes a local 3; the floor
        // avoids dividing by zero.
        m_transform.setLocalScale(scale / glm::max(parentScale, Vector3(1e-6f)));
    }
    if (!m_engine.m_building) m_engine.updateActivation(*this, !parent || parent->activeInHierarchy());
}

void SceneObject::setSceneRecursive(Scene* scene) {
    m_scene = scene;
    for (auto& c : m_children)
        c->setSceneRecursive(scene);
}

void SceneObject::setActive(bool active) {
    if (m_activeSelf == active) return;
    // Recorded even while building or awaiting destruction; only the activation walk is skipped
    // then.
    m_activeSelf = active;
    if (m_engine.m_building || m_destroyPending) return;
    m_engine.updateActivation(*this, !m_parent || m_parent->activeInHierarchy());
}

void SceneObject::attach(std::shared_ptr<Component> component, bool wantsFrame, bool wantsPhysics,
                         bool wantsAfterFrame) {
    Component& c = *component;
    // The back pointers are set before the engine is told, so the component already knows its
    // object by then.
    c.m_object = this;
    c.m_self = component;
    m_components.push_back(std::move(component));
    m_engine.componentAdded(c, wantsFrame, wantsPhysics, wantsAfterFrame);
}

}  // namespace br
