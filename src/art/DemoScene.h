#pragma once

namespace br {

class Engine;
class Scene;

/// A small street scene that shows what the renderer draws, for trying the desktop runtime
/// without the game's own scenes: a road with its markings, a stop with its zone and arrow,
/// buildings, trees, a bus with passengers, a HUD with driving buttons, a speedometer and a
/// text, and an engine sound.
class DemoScene {
  public:
    static constexpr const char* kName = "Demo";
    /// Registers the scene under kName (build position 90).
    static void registerWith(Engine& engine);
    static void build(Scene& scene);
};

}  // namespace br
