#include "platform/render/RenderSettings.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/CinematicCamera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SceneWalk.h"
#include "platform/render/Sky.h"
#include "platform/vehicle/Vehicle.h"

namespace br {

namespace {

// The place of an object in hierarchy order: its scene (the active one first), then its index
// among its siblings at each level from the root down.
std::vector<size_t> placeOf(const Engine& engine, const SceneObject& object) {
    std::vector<size_t> place;
    for (const SceneObject* o = &object; o; o = o->parent())
        place.push_back(o->siblingIndex());
    place.push_back(object.scene() == &engine.activeScene() ? 0 : 1);
    std::reverse(place.begin(), place.end());
    return place;
}

// Whether a listed component counts as on now: it is on and its object is not on its way out.
bool on(const Component& c) {
    return c.isActiveAndEnabled() && !c.object().destroyPending();
}

// The components of `list` that are on, in hierarchy order.
template <class T>
std::vector<T*> inOrder(const OnList<T>& list) {
    std::vector<T*> out;
    for (T* c : list.items())
        if (on(*c)) out.push_back(c);
    if (out.size() > 1)
        std::sort(out.begin(), out.end(),
                  [](const T* a, const T* b) { return RenderSettings::inHierarchyOrder(*a, *b); });
    return out;
}

}  // namespace

GraphicsOptions GraphicsOptions::forQuality(Quality quality) {
    GraphicsOptions o;
    o.quality = quality;
    switch (quality) {
        case Quality::Low:
            // Stretching a smaller view over the screen costs a pass of its own, so the view
            // must shrink well below the screen to come out cheaper.
            o.resolutionScale = 0.6f;
            o.blobShadows = true;
            o.shadowMap = false;
            o.drawDistance = 160.0f;
            o.mirrors = false;
            break;
        case Quality::Medium:
            o.resolutionScale = 1.0f;
            o.blobShadows = true;
            o.shadowMap = false;
            o.drawDistance = 260.0f;
            o.mirrors = true;
            break;
        case Quality::High:
            o.resolutionScale = 1.0f;
            o.blobShadows = true;
            o.shadowMap = true;
            o.drawDistance = 400.0f;
            o.mirrors = true;
            break;
    }
    return o;
}

RenderSettings::RenderSettings(Engine& engine) : m_engine(engine) {
    engine.setService<RenderSettings>(this);
    // Whatever is on already (a backend that makes its settings after the scene) is found once.
    for (MeshRenderer* c : activeComponents<MeshRenderer>(engine))
        enlist(*c);
    for (Camera* c : activeComponents<Camera>(engine))
        enlist(*c);
    for (Light* c : activeComponents<Light>(engine))
        enlist(*c);
    for (CinematicCamera* c : activeComponents<CinematicCamera>(engine))
        enlist(*c);
    for (ParticleSystem* c : activeComponents<ParticleSystem>(engine))
        enlist(*c);
    for (Sky* c : activeComponents<Sky>(engine))
        enlist(*c);
    for (Vehicle* c : activeComponents<Vehicle>(engine))
        enlist(*c);
}

bool RenderSettings::inHierarchyOrder(const Component& a, const Component& b) {
    const Engine& engine = a.engine();
    return placeOf(engine, a.object()) < placeOf(engine, b.object());
}

Sky* RenderSettings::sky() const {
    const std::vector<Sky*> skies = inOrder(m_skies);
    return skies.empty() ? nullptr : skies.front();
}

RenderSettings::~RenderSettings() {
    if (m_engine.service<RenderSettings>() == this) m_engine.setService<RenderSettings>(nullptr);
}

RenderSettings* RenderSettings::of(const Engine& engine) {
    return engine.service<RenderSettings>();
}

Camera* RenderSettings::activeCamera() const {
    Camera* cinematic = nullptr;
    for (CinematicCamera* rig : inOrder(m_rigs))
        if (Camera* c = rig->camera(); c && c->isActiveAndEnabled()) cinematic = c;
    if (cinematic) return cinematic;

    Camera* best = nullptr;
    for (Camera* c : inOrder(m_cameras))
        if (c->targetTexture().empty() && (!best || c->depth() >= best->depth())) best = c;
    return best;
}

std::vector<Camera*> RenderSettings::textureCameras() const {
    std::vector<Camera*> out;
    for (Camera* c : inOrder(m_cameras))
        if (!c->targetTexture().empty()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return out;
}

void RenderSettings::setFogRange(float startMetres, float endMetres) {
    m_fogStart = std::max(startMetres, 0.0f);
    m_fogEnd = std::max(endMetres, m_fogStart);
}

void RenderSettings::setSun(Light* light) {
    m_sun = light;
}

Light* RenderSettings::directionalLight() const {
    if (Light* sun = m_sun.get(); sun && sun->isActiveAndEnabled()) return sun;
    for (Light* light : inOrder(m_lights))
        if (light->type() == LightType::Directional) return light;
    return nullptr;
}

}  // namespace br
