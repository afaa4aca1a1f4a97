/*
 * Passes object creation on to the engine and finds roots by exact name: the first match in root
 * order wins, and a root waiting for destruction is passed over.
 */
#include "platform/core/Scene.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace br {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : m_engine(engine), m_name(std::move(name)), m_buildIndex(buildIndex) {}

Scene::~Scene() = default;

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    return m_engine.create(*this, std::move(name), parent);
}

SceneObject* Scene::findRoot(std::string_view name) const {
    for (auto& r : m_roots)
        if (r->name() == name && !r->destroyPending()) return r.get();
    return nullptr;
}

}  // namespace br
