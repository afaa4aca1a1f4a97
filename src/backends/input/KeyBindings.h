#pragma once

#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace br {

class Engine;
class Button;

/// What a binding does with the on-screen button it names.
enum class BindingAction {
    /// Held while the key is held (press on down, release on up): race, brake, steer, horn.
    Hold,
    /// Pressed and released on the key's release, like a tap: camera, pause.
    Click,
};

/// One key (or controller button) and the on-screen buttons it works, first active one wins.
struct KeyBinding {
    int key;
    std::vector<std::string_view> buttons;
    BindingAction action;
};

/// The desktop's keys and controller buttons, mapped onto the same on-screen buttons a finger
/// presses (so the game sees one set of operations), and onto the device axes "Horizontal"
/// (steering) and "Vertical". Keys that steer also move the on-foot joystick's virtual axes
/// while no finger holds it. Letters and digits work the actions of the player's key map
/// (KeyMap, kept in the settings store); the arrows, Space, Esc, Enter and the controller's
/// buttons are fixed.
class KeyBindings {
  public:
    /// Controller buttons and directions, as key codes beyond the keyboard's.
    static constexpr int kPadA = 0x2001;
    static constexpr int kPadB = 0x2002;
    static constexpr int kPadX = 0x2003;
    static constexpr int kPadY = 0x2004;
    static constexpr int kPadStart = 0x2005;
    static constexpr int kPadBack = 0x2006;
    static constexpr int kPadRightShoulder = 0x2007;
    static constexpr int kPadLeftShoulder = 0x2008;
    static constexpr int kPadRightTrigger = 0x2009;
    static constexpr int kPadLeftTrigger = 0x200A;
    static constexpr int kPadStickLeft = 0x200B;
    static constexpr int kPadStickRight = 0x200C;
    static constexpr int kPadStickUp = 0x200D;
    static constexpr int kPadStickDown = 0x200E;
    static constexpr int kPadDpadLeft = 0x200F;
    static constexpr int kPadDpadRight = 0x2010;

    /// Every binding: the key map's actions at their default keys, then the fixed keys.
    static std::span<const KeyBinding> table();

    /// A key went down or up: the engine's input state, the axes and the bound buttons follow.
    void keyDown(Engine& engine, int key);
    void keyUp(Engine& engine, int key);
    /// The controller stick's steering value, -1..1 (added to the keys' steering).
    void setStickSteer(Engine& engine, float value);
    /// Lets go of every held key and button (focus lost, controller unplugged): the buttons get
    /// their release but no click, as the player never let go of the key.
    void releaseAll(Engine& engine);
    bool held(int key) const { return m_held.contains(key); }

    /// The active, enabled button of that name that a press on its centre would reach (nothing
    /// drawn over it takes the press), or nullptr.
    static Button* findButton(const Engine& engine, std::string_view name);
    /// Works a button as a finger would: press, release (with its click when `click`).
    static void press(Button& button);
    static void release(Button& button, bool click);

  private:
    void letGo(Engine& engine, int key, bool click);
    void updateAxes(Engine& engine);
    std::set<int> m_held;
    // Buttons pressed by a held key, by key, so the release reaches the button that was pressed.
    std::vector<std::pair<int, std::string>> m_pressed;
    float m_stick = 0;
    float m_lastHorizontal = 0;
    float m_lastVertical = 0;
};

}  // namespace br
