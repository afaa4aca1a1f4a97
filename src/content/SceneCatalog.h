#pragma once

namespace br {

class Engine;
struct GameContent;

/// Build positions of the game's scenes.
namespace SceneIndex {
inline constexpr int kStart = 0;
inline constexpr int kMainMenu = 1;
inline constexpr int kGamePlay = 2;
}  // namespace SceneIndex

/// Names scenes are loaded by (matched without regard to case).
namespace SceneName {
inline constexpr const char* kStart = "Start";
inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kGamePlay = "GamePlay";
}  // namespace SceneName

/// Registers every scene of the game with its builder and build position. `content` must
/// outlive the engine's scene loads.
void registerScenes(Engine& engine, const GameContent& content);

}  // namespace br
