/*
 * Keeps the lens and target texture values within usable limits as they are set, and lists the
 * camera with the render settings while it is switched on.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <utility>

#include "platform/render/RenderSettings.h"

namespace br {

namespace {
constexpr float kMinPlaneGap = 0.01f;
}

void Camera::setNearClipPlane(float metres) {
    m_near = std::max(metres, kMinPlaneGap);
    // The near plane wins: near 5 with far 2 pushes far out to 5.01.
    m_far = std::max(m_far, m_near + kMinPlaneGap);
}

void Camera::setFarClipPlane(float metres) {
    // Here far gives way instead: 0.1 with near 0.3 becomes 0.31.
    m_far = std::max(metres, m_near + kMinPlaneGap);
}

void Camera::setFieldOfView(float degrees) {
    m_fieldOfView = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::setTargetTexture(std::string name, int width, int height) {
    m_targetTexture = std::move(name);
    m_targetWidth = std::clamp(width, 16, 1024);
    m_targetHeight = std::clamp(height, 16, 1024);
}

void Camera::onSwitchOn() {
    if (RenderSettings* settings = RenderSettings::of(engine())) settings->enlist(*this);
}

void Camera::onSwitchOff() {
    if (RenderSettings* settings = RenderSettings::of(engine())) settings->delist(*this);
}

}  // namespace br
