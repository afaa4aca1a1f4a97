#pragma once

#include "menus/MenuScenes.h"

namespace br {

class Engine;
struct GameContent;

/// Build positions of the game's scenes.
namespace SceneIndex {
inline constexpr int kStart = MenuScenes::kStartBuildIndex;
inline constexpr int kMainMenu = MenuScenes::kMenuBuildIndex;
inline constexpr int kGamePlay = MenuScenes::kGamePlayBuildIndex;
}  // namespace SceneIndex

/// Names scenes are loaded by (matched without regard to case).
namespace SceneName {
inline constexpr const char* kStart = MenuScenes::kStart;
inline constexpr const char* kMainMenu = MenuScenes::kMainMenu;
inline constexpr const char* kGamePlay = MenuScenes::kGamePlay;
}  // namespace SceneName

/// Registers every scene of the game with its builder and build position. `content` must
/// outlive the engine's scene loads.
void registerScenes(Engine& engine, const GameContent& content);

}  // namespace br
