#pragma once

#include <memory>

namespace br {

class AudioMix;
class Engine;
class PhysicsWorld;
class RenderSettings;
class UiSystem;

/// The engine-wide subsystems every run needs beside the engine itself: the physics world, the
/// render settings, the UI and the audio mix. Create one right after the engine (and destroy it
/// before); each registers itself as the engine's service while it lives. Going away, it
/// first destroys every object, so no component outlives the subsystem it uses.
class PlatformServices {
  public:
    explicit PlatformServices(Engine& engine);
    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    PhysicsWorld& physics() { return *m_physics; }
    RenderSettings& render() { return *m_render; }
    UiSystem& ui() { return *m_ui; }
    AudioMix& audio() { return *m_audio; }

  private:
    Engine& m_engine;
    std::unique_ptr<PhysicsWorld> m_physics;
    std::unique_ptr<RenderSettings> m_render;
    std::unique_ptr<UiSystem> m_ui;
    std::unique_ptr<AudioMix> m_audio;
};

}  // namespace br
