#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace br {

class Camera;
class Engine;
class Light;

/// The engine-wide look of the scene and the choice of view: ambient light, fog, the sun
/// and the active camera. One per engine, created by whoever owns the engine (the backend,
/// or a test); it registers itself as the engine's RenderSettings service while it lives, so
/// components reach it with `engine().service<RenderSettings>()`.
/// Values are engine-wide; a scene builder sets the ones its scene needs when it loads.
class RenderSettings {
  public:
    explicit RenderSettings(Engine& engine);
    ~RenderSettings();
    RenderSettings(const RenderSettings&) = delete;
    RenderSettings& operator=(const RenderSettings&) = delete;

    /// The RenderSettings serving `engine`, or nullptr when none was created.
    static RenderSettings* of(const Engine& engine);

    /// The camera that shows the view: an enabled camera under an active cinematic rig if
    /// there is one, else the enabled camera on an active object with the highest depth (the
    /// one later in hierarchy order among equals; a camera that paints a texture never shows the
    /// view); nullptr when no camera is on.
    Camera* activeCamera() const;
    /// The enabled cameras on active objects that paint a texture (mirrors), by depth.
    std::vector<Camera*> textureCameras() const;

    /// Ambient light colour of the scene.
    Color ambientColor() const { return m_ambient; }
    void setAmbientColor(const Color& color) { m_ambient = color; }

    /// Linear distance fog from `fogStart` to `fogEnd` metres.
    bool fogEnabled() const { return m_fog; }
    void setFogEnabled(bool on) { m_fog = on; }
    Color fogColor() const { return m_fogColor; }
    void setFogColor(const Color& color) { m_fogColor = color; }
    float fogStart() const { return m_fogStart; }
    float fogEnd() const { return m_fogEnd; }
    /// Sets the fog range in metres; the end is kept at or beyond the start.
    void setFogRange(float startMetres, float endMetres);

    /// The sun: the light set here while it is on, else the first directional light that is on.
    Light* directionalLight() const;
    void setSun(Light* light);

  private:
    Engine& m_engine;
    Color m_ambient{0.5f, 0.5f, 0.5f, 1};
    bool m_fog = false;
    Color m_fogColor{0.5f, 0.5f, 0.5f, 1};
    float m_fogStart = 50;
    float m_fogEnd = 300;
    Ref<Light> m_sun;
};

}  // namespace br
