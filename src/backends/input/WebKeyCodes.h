#pragma once

#include <string_view>

namespace br {

/// The engine's key code for a browser's physical key name (KeyboardEvent.code: "KeyA",
/// "Digit1", "ArrowLeft", "Space", ...); 0 for keys the game does not use. Physical names keep
/// the keys where they are on any keyboard layout, as the desktop's bindings do.
int keyFromWebCode(std::string_view code);

}  // namespace br
