#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace br {

/// Key codes of the keys the game asks about. Letters and digits are their upper-case ASCII codes.
namespace Keys {
inline constexpr int LeftControl = 0x1001;
inline constexpr int RightControl = 0x1002;
inline constexpr int Left = 0x1003;
inline constexpr int Right = 0x1004;
inline constexpr int Up = 0x1005;
inline constexpr int Down = 0x1006;
inline constexpr int Space = ' ';
inline constexpr int Escape = 0x1B;
inline constexpr int Enter = 0x0D;
}  // namespace Keys

/// Names of the device axes a backend writes besides the steering axis.
namespace InputAxes {
/// A game controller's right stick, left to right, -1..1 (0 at rest, inside its dead zone).
inline constexpr const char* kRightStickX = "RightStickX";
}  // namespace InputAxes

/// The device's own input: keyboard keys and named axes from keys and game controllers (the
/// desktop steering axis "Horizontal"). A backend writes it; controllers read it. A phone has
/// none of it, and the on-screen controls never write here.
class InputState {
  public:
    /// Named axis value, -1..1; 0 for an axis nothing writes.
    float axis(std::string_view name) const;
    void setAxis(std::string_view name, float value);

    void keyDown(int key);
    void keyUp(int key);
    /// Held down now.
    bool keyHeld(int key) const { return m_held.contains(key); }
    /// Went down during this frame.
    bool keyPressed(int key) const { return m_pressed.contains(key); }

    /// Forgets the keys pressed this frame; the engine calls it at the end of every frame.
    void endFrame() { m_pressed.clear(); }
    /// Lets go of everything (focus lost).
    void clear();

  private:
    std::map<std::string, float, std::less<>> m_axes;
    std::set<int> m_held;
    std::set<int> m_pressed;
};

}  // namespace br
