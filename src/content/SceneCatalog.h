#pragma once

namespace br {

class Engine;

/// Build positions of the game's scenes.
namespace SceneIndex {
inline constexpr int kStart = 0;
inline constexpr int kMainMenu = 1;
inline constexpr int kGamePlay = 2;
}  // namespace SceneIndex

/// Registers every scene of the game with its builder and build position.
void registerScenes(Engine& engine);

}  // namespace br
