#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace br {

class Engine;
class Scene;

/// An object of a scene: a name, a tag, a parent, ordered children, a transform and components.
/// The scene owns its root objects, each object owns its children and components; everything
/// else refers to objects through `Ref` handles.
class SceneObject : public std::enable_shared_from_this<SceneObject> {
  public:
    SceneObject(Engine& engine, Scene* scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Engine& engine() const { return m_engine; }
    /// The scene the object belongs to (the keep-alive scene once kept alive).
    Scene* scene() const { return m_scene; }

    // --- Hierarchy -------------------------------------------------------------------
    SceneObject* parent() const { return m_parent; }
    /// Moves the object under `parent` (nullptr: a root of its scene), as the last child.
    /// With `keepWorldPose` the world position and rotation stay as they are.
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    size_t childCount() const { return m_children.size(); }
    SceneObject* child(size_t index) const;
    /// A direct child by name; "a/b" walks down by names.
    SceneObject* findChild(std::string_view path) const;
    /// The first descendant with this name, depth first, whether active or not.
    SceneObject* findDescendant(std::string_view name) const;
    size_t siblingIndex() const;
    bool isChildOf(const SceneObject& ancestor) const;

    // --- Active state ------------------------------------------------------------------
    /// The object's own switch.
    bool activeSelf() const { return m_activeSelf; }
    /// On when it and every parent are on.
    bool activeInHierarchy() const;
    /// Switches the object on or off; handlers of the object and its children run at once.
    void setActive(bool active);

    // --- Components --------------------------------------------------------------------
    template <class T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    /// This object's or a descendant's component, depth first; inactive objects only if asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    size_t componentCount() const { return m_components.size(); }
    Component& component(size_t index) const { return *m_components[index]; }

    /// True once destroy was asked for (it goes at the end of the frame).
    bool destroyPending() const { return m_destroyPending; }
    std::weak_ptr<const void> lifeToken() const { return weak_from_this(); }

  private:
    friend class Engine;
    friend class Scene;

    void attach(std::shared_ptr<Component> component, bool wantsFrame, bool wantsPhysics,
                bool wantsAfterFrame);
    void setSceneRecursive(Scene* scene);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Engine& m_engine;
    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    Transform m_transform;
    SceneObject* m_parent = nullptr;
    std::vector<std::shared_ptr<SceneObject>> m_children;
    std::vector<std::shared_ptr<Component>> m_components;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;  // kept by the engine's activation walk
    bool m_destroyPending = false;
};

// A handler that is not overridden has the base class's member type; that tells the engine
// which per-frame lists a component needs to be in.
template <class T, class... Args>
T& SceneObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from br::Component");
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component), !std::is_same_v<decltype(&T::onFrame), void (Component::*)()>,
           !std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>,
           !std::is_same_v<decltype(&T::onAfterFrame), void (Component::*)()>);
    return ref;
}

template <class T>
T* SceneObject::getComponent() const {
    for (auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_dead) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_dead) out.push_back(t);
    return out;
}

template <class T>
void SceneObject::collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_dead) {
            out.push_back(t);
            if (firstOnly) return;
        }
    for (auto& child : m_children) {
        child->collectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->m_parent)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

}  // namespace br
