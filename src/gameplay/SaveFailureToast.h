#pragma once

#include <string>
#include <string_view>

namespace br {

class Engine;

/// Tells the player, with the toast, when their progress could not be written to storage. The
/// settings store keeps the progress in memory and retries by itself; the player hears once per
/// run of failures.
struct SaveFailureToast {
    /// Text before the reason: "Progress could not be saved: No space left on device".
    static constexpr std::string_view kPrefix = "Progress could not be saved: ";
    /// Real seconds the toast stays up.
    static constexpr float kSeconds = 4;

    /// Connects the engine's settings store to the toast of the engine's UI.
    static void watch(Engine& engine);
    /// The toast text for a reason.
    static std::string text(const std::string& reason);
};

}  // namespace br
