#pragma once

#include <functional>
#include <string>
#include <vector>

namespace br {

/// The one list of process-wide statics to put back at the start of a run (a flag saying the
/// app-open ad was shown, a shared ads state). Each class with such statics registers its own
/// reset, next to the statics, with BR_RESETS_STATICS; a run calls resetAll() first, so a static
/// added later cannot be forgotten by a hand-kept list.
class ProcessStatics {
  public:
    /// Adds `reset` under `owner` (the class name, for diagnostics). Returns true, so it can
    /// initialise a static at namespace scope.
    static bool add(std::string owner, std::function<void()> reset);
    /// Runs every registered reset, in the order they were added.
    static void resetAll();
    /// The classes registered, in order.
    static std::vector<std::string> owners();
};

}  // namespace br

#define BR_STATICS_CONCAT_(a, b) a##b
#define BR_STATICS_NAME_(line) BR_STATICS_CONCAT_(kProcessStaticsRegistered, line)
/// At namespace scope in a class's .cpp: registers the reset of its process-wide statics.
///     BR_RESETS_STATICS(MainMenuController, [] { MainMenuController::appOpenStarted = false; });
#define BR_RESETS_STATICS(Class, ...)                               \
    [[maybe_unused]] static const bool BR_STATICS_NAME_(__LINE__) = \
        ::br::ProcessStatics::add(#Class, __VA_ARGS__)
