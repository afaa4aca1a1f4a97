#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace br {

/// What a camera paints behind the scene before drawing it.
enum class CameraClearMode { Sky, SolidColor };

/// A view into the scene. Plain state: the backend draws the view of the active camera
/// (see RenderSettings::activeCamera) with these lens settings.
class Camera : public Component {
  public:
    /// Background colour, used when the clear mode is SolidColor.
    Color backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const Color& color) { m_backgroundColor = color; }
    CameraClearMode clearMode() const { return m_clearMode; }
    void setClearMode(CameraClearMode mode) { m_clearMode = mode; }

    /// Nearest distance drawn, metres (usually 0.3).
    float nearClipPlane() const { return m_near; }
    void setNearClipPlane(float metres);
    /// Farthest distance drawn, metres (150 to 1000 in this game); kept beyond the near plane.
    float farClipPlane() const { return m_far; }
    void setFarClipPlane(float metres);
    /// Vertical field of view in degrees, kept within 1..179.
    float fieldOfView() const { return m_fieldOfView; }
    void setFieldOfView(float degrees);
    /// Priority among enabled cameras: the highest one shows the view.
    float depth() const { return m_depth; }
    void setDepth(float depth) { m_depth = depth; }

    /// The texture this camera paints instead of the screen (a mirror's glass shows it through a
    /// material with this texture name); empty: the camera is a view of the screen. A camera with
    /// a texture never takes the screen.
    const std::string& targetTexture() const { return m_targetTexture; }
    /// Paints the texture `name`, `width` x `height` pixels (each 16 to 1024).
    void setTargetTexture(std::string name, int width, int height);
    int targetWidth() const { return m_targetWidth; }
    int targetHeight() const { return m_targetHeight; }
    /// Flips the picture left to right, as a mirror shows the world.
    bool mirrored() const { return m_mirrored; }
    void setMirrored(bool mirrored) { m_mirrored = mirrored; }

    /// Lists itself with the render settings while on.
    void onSwitchOn() override;
    void onSwitchOff() override;

  private:
    Color m_backgroundColor{0.19f, 0.3f, 0.47f, 1};
    CameraClearMode m_clearMode = CameraClearMode::Sky;
    float m_near = 0.3f;
    float m_far = 1000.0f;
    float m_fieldOfView = 60.0f;
    float m_depth = 0;
    std::string m_targetTexture;
    int m_targetWidth = 0, m_targetHeight = 0;
    bool m_mirrored = false;
};

}  // namespace br
