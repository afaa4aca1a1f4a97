#pragma once

#include "platform/core/Component.h"

namespace br {

/// The weather a sky, or a particle effect, shows; it tints the sky and thickens the air.
enum class SkyWeather { Clear, Rain, Snow, Sandstorm };

/// The sky of a scene, on the object whose MeshRenderer draws the sky mesh (its material's colour
/// is the sky's). The first sky switched on is the one drawn.
class Sky : public Component {
  public:
    SkyWeather weather() const { return m_weather; }
    void setWeather(SkyWeather weather) { m_weather = weather; }

    /// Lists itself with the render settings while on.
    void onSwitchOn() override;
    void onSwitchOff() override;

  private:
    SkyWeather m_weather = SkyWeather::Clear;
};

}  // namespace br
