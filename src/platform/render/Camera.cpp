#include "platform/render/Camera.h"

#include <algorithm>
#include <utility>

#include "platform/core/Transform.h"
#include "platform/render/RenderSettings.h"

namespace br {

namespace {
constexpr float kMinPlaneGap = 0.01f;
}

void Camera::setNearClipPlane(float metres) {
    m_near = std::max(metres, kMinPlaneGap);
    m_far = std::max(m_far, m_near + kMinPlaneGap);
}

void Camera::setFarClipPlane(float metres) {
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

Matrix4 Camera::viewMatrix() const {
    const Transform& t = transform();
    return glm::inverse(glm::translate(Matrix4(1.0f), t.position()) * glm::mat4_cast(t.rotation()));
}

Matrix4 Camera::projectionMatrix(float aspect) const {
    Matrix4 proj = glm::perspectiveLH_NO(m_fieldOfView * Mathf::kDeg2Rad, aspect, m_near, m_far);
    // A mirror shows the world flipped left to right.
    if (m_mirrored) proj = glm::scale(Matrix4(1.0f), {-1, 1, 1}) * proj;
    return proj;
}

Vector3 Camera::worldToViewportPoint(const Vector3& world, float aspect) const {
    const Vector4 clip = projectionMatrix(aspect) * viewMatrix() * Vector4(world, 1);
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, clip.w};
}

void Camera::onSwitchOn() {
    if (RenderSettings* settings = RenderSettings::of(engine())) settings->enlist(*this);
}

void Camera::onSwitchOff() {
    if (RenderSettings* settings = RenderSettings::of(engine())) settings->delist(*this);
}

}  // namespace br
