#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace br {

enum class LightType { Directional, Point, Spot };

/// A light source. A directional light shines along its object's forward axis.
class Light : public Component {
  public:
    LightType type() const { return m_type; }
    void setType(LightType type) { m_type = type; }
    Color color() const { return m_color; }
    void setColor(const Color& color) { m_color = color; }
    /// Brightness factor, 0 and up (1 is the usual daylight).
    float intensity() const { return m_intensity; }
    void setIntensity(float intensity);
    /// Reach of point and spot lights, metres.
    float range() const { return m_range; }
    void setRange(float metres);
    /// Full cone angle of a spot light, degrees (1..179).
    float spotAngle() const { return m_spotAngle; }
    void setSpotAngle(float degrees);
    /// World direction the light travels in (its object's forward axis).
    Vector3 direction() const;

    /// Lists itself with the render settings while on.
    void onSwitchOn() override;
    void onSwitchOff() override;

  private:
    LightType m_type = LightType::Directional;
    Color m_color{1, 0.96f, 0.84f, 1};
    float m_intensity = 1;
    float m_range = 10;
    float m_spotAngle = 30;
};

}  // namespace br
