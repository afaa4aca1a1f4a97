#pragma once

namespace br {

/// The game's scenes as the menus and loaders ask for them: by name (matched without regard to
/// case) or by position in the build's scene list.
namespace MenuScenes {
inline constexpr const char* kStart = "Start";
inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kGamePlay = "GamePlay";
inline constexpr int kStartBuildIndex = 0;
/// Where the offline path of the start scene goes: the main menu.
inline constexpr int kMenuBuildIndex = 1;
inline constexpr int kGamePlayBuildIndex = 2;
}  // namespace MenuScenes

}  // namespace br
