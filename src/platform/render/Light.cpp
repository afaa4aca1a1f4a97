/*
 * Limits the light's values as they are stored, takes its direction from the transform, and keeps
 * it listed with the render settings while on.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/render/RenderSettings.h"

namespace br {

void Light::setIntensity(float intensity) {
    // Negative input becomes 0, so a light can go dark but never subtract.
    m_intensity = std::max(intensity, 0.0f);
}

void Light::setRange(float metres) {
    m_range = std::max(metres, 0.0f);
}

void Light::setSpotAngle(float degrees) {
    m_spotAngle = std::clamp(degrees, 1.0f, 179.0f);
}

Vector3 Light::direction() const {
    return transform().forward();
}

void Light::onSwitchOn() {
    if (RenderSettings* settings = RenderSettings::of(engine())) settings->enlist(*this);
}

void Light::onSwitchOff() {
    if (RenderSettings* settings = RenderSettings::of(engine())) settings->delist(*this);
}

}  // namespace br
