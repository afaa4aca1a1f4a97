#include "platform/core/KeyMap.h"

#include "platform/core/InputState.h"
#include "platform/core/SettingsStore.h"

namespace br {

namespace {

using A = KeyMap::Action;

constexpr std::array<KeyMap::ActionInfo, KeyMap::kActionCount> kActions{{
    {A::Accelerate, "Accelerate", "ACCELERATE", 'W'},
    {A::Brake, "Brake", "BRAKE", 'S'},
    {A::SteerLeft, "SteerLeft", "STEER LEFT", 'A'},
    {A::SteerRight, "SteerRight", "STEER RIGHT", 'D'},
    {A::Reverse, "Reverse", "REVERSE", 'R'},
    {A::Horn, "Horn", "HORN", 'H'},
    {A::FastForward, "FastForward", "FAST FORWARD", 'F'},
    {A::Camera, "Camera", "CAMERA", 'C'},
    {A::Pause, "Pause", "PAUSE", 'P'},
}};

// The stored key of an action, before the check against the other actions.
int storedKey(const SettingsStore& store, const KeyMap::ActionInfo& a) {
    const int32_t key = store.getInt(KeyMap::storeKey(a.action), a.defaultKey);
    return KeyMap::bindable(key) ? key : a.defaultKey;
}

}  // namespace

const std::array<KeyMap::ActionInfo, KeyMap::kActionCount>& KeyMap::actions() {
    return kActions;
}

const KeyMap::ActionInfo& KeyMap::info(Action action) {
    return kActions[static_cast<size_t>(action)];
}

std::string KeyMap::storeKey(Action action) {
    return "Key_" + std::string(info(action).name);
}

bool KeyMap::bindable(int key) {
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}

// Two actions on one key (a file edited by hand) would leave one of them unreachable: the later
// action in the list goes back to its default, and should that clash too, every action does.
// Resolved the same way each time, so every reader agrees.
std::array<int, KeyMap::kActionCount> KeyMap::keys(const SettingsStore& store) {
    std::array<int, kActionCount> keys{};
    auto heldBefore = [&keys](size_t i, int key) {
        for (size_t j = 0; j < i; ++j)
            if (keys[j] == key) return true;
        return false;
    };
    for (size_t i = 0; i < kActionCount; ++i) {
        keys[i] = storedKey(store, kActions[i]);
        if (!heldBefore(i, keys[i])) continue;
        keys[i] = kActions[i].defaultKey;
        if (!heldBefore(i, keys[i])) continue;
        for (size_t k = 0; k < kActionCount; ++k)
            keys[k] = kActions[k].defaultKey;
        return keys;
    }
    return keys;
}

int KeyMap::keyFor(const SettingsStore& store, Action action) {
    return keys(store)[static_cast<size_t>(action)];
}

bool KeyMap::actionFor(const SettingsStore& store, int key, Action& action) {
    if (!bindable(key)) return false;
    const std::array<int, kActionCount> now = keys(store);
    for (size_t i = 0; i < kActionCount; ++i)
        if (now[i] == key) {
            action = kActions[i].action;
            return true;
        }
    return false;
}

// The whole map is written, so what was resolved from a damaged store is what is kept.
KeyMap::Rebind KeyMap::rebind(SettingsStore& store, Action action, int key) {
    if (!bindable(key)) return Rebind::Refused;
    std::array<int, kActionCount> now = keys(store);
    const size_t mine = static_cast<size_t>(action);
    Rebind result = Rebind::Bound;
    for (size_t i = 0; i < kActionCount; ++i)
        if (i != mine && now[i] == key) {
            now[i] = now[mine];
            result = Rebind::Swapped;
        }
    now[mine] = key;
    for (size_t i = 0; i < kActionCount; ++i)
        store.setInt(storeKey(kActions[i].action), now[i]);
    return result;
}

void KeyMap::resetAll(SettingsStore& store) {
    for (const ActionInfo& a : kActions)
        store.setInt(storeKey(a.action), a.defaultKey);
}

std::string KeyMap::keyName(int key) {
    if (bindable(key)) return std::string(1, static_cast<char>(key));
    switch (key) {
        case Keys::Up:
            return "UP";
        case Keys::Down:
            return "DOWN";
        case Keys::Left:
            return "LEFT";
        case Keys::Right:
            return "RIGHT";
        case Keys::Space:
            return "SPACE";
        case Keys::Escape:
            return "ESC";
        case Keys::Enter:
            return "ENTER";
        case Keys::LeftControl:
        case Keys::RightControl:
            return "CTRL";
        default:
            return "?";
    }
}

}  // namespace br
