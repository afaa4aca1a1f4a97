#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace br {

class Camera;
class CinematicCamera;
class Component;
class Engine;
class Light;
class MeshRenderer;
class ParticleSystem;
class Sky;
class Vehicle;

/// What the graphics quality setting changes in the drawing of a frame. The game picks one of
/// the three presets; a backend reads the options every frame and honours each of them.
struct GraphicsOptions {
    enum class Quality { Low = 0, Medium = 1, High = 2 };
    Quality quality = Quality::Medium;
    /// The 3D view is drawn at this share of the screen's pixels per side, then scaled up;
    /// the HUD is always drawn at full resolution.
    float resolutionScale = 1.0f;
    /// A soft dark blob on the ground under every vehicle, figure and prop.
    bool blobShadows = true;
    /// One directional shadow map for the sun around the player.
    bool shadowMap = false;
    /// Nothing farther than this from the camera is drawn (metres; the camera's own far plane
    /// still applies when it is nearer). The fog is pulled in to end there.
    float drawDistance = 260.0f;
    /// Mirrors (cameras that paint a texture) are drawn.
    bool mirrors = true;

    /// The preset for a quality level.
    static GraphicsOptions forQuality(Quality quality);
    friend bool operator==(const GraphicsOptions&, const GraphicsOptions&) = default;
};

/// Components of one kind that are switched on, for a backend to go through without walking
/// the tree. Adding and removing take constant time; the order is not the hierarchy's.
template <class T>
class OnList {
  public:
    void add(T* c) {
        if (m_index.emplace(c, m_items.size()).second) m_items.push_back(c);
    }
    void remove(T* c) {
        auto it = m_index.find(c);
        if (it == m_index.end()) return;
        const size_t i = it->second;
        m_index.erase(it);
        if (i + 1 != m_items.size()) {
            m_items[i] = m_items.back();
            m_index[m_items[i]] = i;
        }
        m_items.pop_back();
    }
    const std::vector<T*>& items() const { return m_items; }

  private:
    std::vector<T*> m_items;
    std::unordered_map<T*, size_t> m_index;
};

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

    /// The graphics quality in force (medium until the game sets another).
    const GraphicsOptions& graphics() const { return m_graphics; }
    void setGraphics(const GraphicsOptions& options) { m_graphics = options; }

    /// The sun: the light set here while it is on, else the first directional light that is on.
    Light* directionalLight() const;
    void setSun(Light* light);

    /// The sky drawn: the first Sky switched on, in hierarchy order; nullptr for none.
    Sky* sky() const;
    /// Every mesh renderer switched on, in no particular order.
    const std::vector<MeshRenderer*>& renderers() const { return m_renderers.items(); }
    /// Every particle system switched on, in no particular order.
    const std::vector<ParticleSystem*>& particleSystems() const { return m_particles.items(); }
    /// Every vehicle switched on (their road wheels are drawn from their wheel poses).
    const std::vector<Vehicle*>& vehicles() const { return m_vehicles.items(); }

    /// Renderers, cameras, lights, camera rigs, particle systems, skies and vehicles list themselves here
    /// when switched on and take themselves off when switched off, so nobody walks the tree to
    /// find them. Components already on when the settings are made are found once, then.
    void enlist(MeshRenderer& c) { m_renderers.add(&c); }
    void delist(MeshRenderer& c) { m_renderers.remove(&c); }
    void enlist(Camera& c) { m_cameras.add(&c); }
    void delist(Camera& c) { m_cameras.remove(&c); }
    void enlist(Light& c) { m_lights.add(&c); }
    void delist(Light& c) { m_lights.remove(&c); }
    void enlist(CinematicCamera& c) { m_rigs.add(&c); }
    void delist(CinematicCamera& c) { m_rigs.remove(&c); }
    void enlist(ParticleSystem& c) { m_particles.add(&c); }
    void delist(ParticleSystem& c) { m_particles.remove(&c); }
    void enlist(Sky& c) { m_skies.add(&c); }
    void delist(Sky& c) { m_skies.remove(&c); }
    void enlist(Vehicle& c) { m_vehicles.add(&c); }
    void delist(Vehicle& c) { m_vehicles.remove(&c); }

    /// Whether `a` comes before `b` in hierarchy order (the active scene first, then the
    /// kept-alive objects; parents before children, children in order).
    static bool inHierarchyOrder(const Component& a, const Component& b);

  private:
    Engine& m_engine;
    Color m_ambient{0.5f, 0.5f, 0.5f, 1};
    bool m_fog = false;
    Color m_fogColor{0.5f, 0.5f, 0.5f, 1};
    float m_fogStart = 50;
    float m_fogEnd = 300;
    Ref<Light> m_sun;
    GraphicsOptions m_graphics = GraphicsOptions::forQuality(GraphicsOptions::Quality::Medium);
    OnList<MeshRenderer> m_renderers;
    OnList<Camera> m_cameras;
    OnList<Light> m_lights;
    OnList<CinematicCamera> m_rigs;
    OnList<ParticleSystem> m_particles;
    OnList<Sky> m_skies;
    OnList<Vehicle> m_vehicles;
};

}  // namespace br
