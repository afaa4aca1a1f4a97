#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace br {

class SettingsStore;

/// The keyboard keys the player can rebind, one per action, kept in the settings store under
/// "Key_<action>" (the key code: a letter or digit's upper-case ASCII code). A stored code that
/// is not a key the map accepts, or that another action already holds, reads as the action's
/// default. The arrow keys, Space, Esc and Enter are fixed (they always drive, brake, back out and
/// confirm) and cannot be given to an action.
class KeyMap {
  public:
    enum class Action : uint8_t {
        Accelerate,
        Brake,
        SteerLeft,
        SteerRight,
        Reverse,
        Horn,
        FastForward,
        Camera,
        Pause,
    };
    static constexpr size_t kActionCount = 9;

    /// One action: its name (the store key's tail), what the settings list shows, its default key.
    struct ActionInfo {
        Action action;
        std::string_view name;
        std::string_view label;
        int defaultKey;
    };
    static const std::array<ActionInfo, kActionCount>& actions();
    static const ActionInfo& info(Action action);

    /// The store key of an action ("Key_Accelerate").
    static std::string storeKey(Action action);
    /// The key of every action now, in the order of actions().
    static std::array<int, kActionCount> keys(const SettingsStore& store);
    /// The key that works the action now.
    static int keyFor(const SettingsStore& store, Action action);
    /// The action a key works now, or false.
    static bool actionFor(const SettingsStore& store, int key, Action& action);

    /// What a rebind did.
    enum class Rebind {
        /// The action now answers to the new key.
        Bound,
        /// The new key belonged to another action, which takes the action's old key in exchange.
        Swapped,
        /// The key cannot be given to an action (a fixed key, or none the map knows); nothing changed.
        Refused,
    };
    /// Gives `key` to `action`, writing the store.
    static Rebind rebind(SettingsStore& store, Action action, int key);
    /// Puts every action back on its default key.
    static void resetAll(SettingsStore& store);

    /// Whether an action can be given this key: a letter A-Z or a digit 0-9.
    static bool bindable(int key);
    /// A short name for hints and the settings list: "W", "7", "UP", "SPACE", "ESC"; "?" for a
    /// code the map has no name for.
    static std::string keyName(int key);
};

}  // namespace br
