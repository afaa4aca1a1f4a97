#include "platform/render/RenderSettings.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/CinematicCamera.h"
#include "platform/render/Light.h"
#include "platform/render/SceneWalk.h"

namespace br {

RenderSettings::RenderSettings(Engine& engine) : m_engine(engine) {
    engine.setService<RenderSettings>(this);
}

RenderSettings::~RenderSettings() {
    if (m_engine.service<RenderSettings>() == this) m_engine.setService<RenderSettings>(nullptr);
}

RenderSettings* RenderSettings::of(const Engine& engine) {
    return engine.service<RenderSettings>();
}

Camera* RenderSettings::activeCamera() const {
    Camera* cinematic = nullptr;
    for (CinematicCamera* rig : activeComponents<CinematicCamera>(m_engine))
        if (Camera* c = rig->camera(); c && c->isActiveAndEnabled()) cinematic = c;
    if (cinematic) return cinematic;

    Camera* best = nullptr;
    for (Camera* c : activeComponents<Camera>(m_engine))
        if (c->targetTexture().empty() && (!best || c->depth() >= best->depth())) best = c;
    return best;
}

std::vector<Camera*> RenderSettings::textureCameras() const {
    std::vector<Camera*> out;
    for (Camera* c : activeComponents<Camera>(m_engine))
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
    for (Light* light : activeComponents<Light>(m_engine))
        if (light->type() == LightType::Directional) return light;
    return nullptr;
}

}  // namespace br
