#pragma once

#include <cstdint>
#include <map>

#include "backends/input/InputRouter.h"
#include "platform/core/Math.h"

union SDL_Event;
struct _SDL_GameController;

namespace br {

class Engine;
class UiViewport;
class TouchPad;

/// Turns the desktop's input events into the game's: mouse and touch become the UI's pointer
/// calls (the same a phone makes, so on-screen buttons, the wheel and the joystick work), the
/// keyboard and game controllers go through the key bindings, and a right-button drag looks
/// around through the touch pad.
///
/// No control is left held by a release that never arrives: a second press of a button or
/// finger already down ends the first press, a mouse move that shows the button went up outside
/// the window releases it where it was last seen, and a focus loss releases everything.
class DesktopInput {
  public:
    explicit DesktopInput(Engine& engine) : m_engine(engine), m_router(engine) {}
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    /// Opens the controllers already plugged in.
    void openControllers();
    void handle(const SDL_Event& event, const UiViewport& viewport);
    /// Lets go of every key, button and pointer (focus lost, app to the background): each
    /// control held gets its release.
    void releaseAll();
    KeyBindings& bindings() { return m_router.bindings(); }

    /// SDL key code to the engine's key code; 0 for keys the game does not use.
    static int keyCode(int32_t sdlKey);

  private:
    void endOrbit();
    void axis(int which, float value);
    int fingerPointer(int64_t fingerId, bool create);

    Engine& m_engine;
    InputRouter m_router;
    std::map<int32_t, _SDL_GameController*> m_controllers;
    std::map<int64_t, int> m_fingers;
    bool m_mouseDown = false;
    bool m_orbiting = false;
    Vector2 m_orbitLast{0, 0};
    float m_stickX = 0;
};

}  // namespace br
