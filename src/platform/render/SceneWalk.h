#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace br {

/// Visits every object active in the hierarchy, depth first, parents before children and
/// children in order: the active scene first, then the kept-alive objects. The order is the
/// draw order of things that draw in hierarchy order (UI), and the tie-break of camera choice.
/// The visitor must not change the hierarchy.
template <class Fn>
void forEachActiveObject(const Engine& engine, Fn&& visit) {
    auto walk = [&](auto& self, SceneObject& object) -> void {
        if (!object.activeSelf() || object.destroyPending()) return;
        visit(object);
        for (size_t i = 0; i < object.childCount(); ++i)
            self(self, *object.child(i));
    };
    for (const Scene* scene : {&engine.activeScene(), &engine.keepAliveScene()})
        for (size_t i = 0; i < scene->rootCount(); ++i)
            walk(walk, scene->root(i));
}

/// Every component of type T that is enabled and on an object active in the hierarchy,
/// in the order of forEachActiveObject.
template <class T>
std::vector<T*> activeComponents(const Engine& engine) {
    std::vector<T*> out;
    forEachActiveObject(engine, [&](SceneObject& object) {
        for (T* c : object.getComponents<T>())
            if (c->isActiveAndEnabled()) out.push_back(c);
    });
    return out;
}

}  // namespace br
