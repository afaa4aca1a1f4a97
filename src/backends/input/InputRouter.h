#pragma once

#include <map>

#include "backends/input/KeyBindings.h"
#include "platform/core/Math.h"

namespace br {

class Engine;

/// What every backend with a keyboard and pointers does with them, once they are in the game's
/// terms (engine key codes, pointer ids and screen units): keys go through the key bindings, Back
/// on a full-screen ad closes it, pointers go to the UI unless an ad's panel takes them.
///
/// No control is left held by a release that never arrives: a second press of a pointer already
/// down ends the first press without a click, a cancelled pointer lets go of its control without
/// a click, and releaseAll() lets go of everything (focus lost, app to the background).
class InputRouter {
  public:
    explicit InputRouter(Engine& engine) : m_engine(engine) {}

    void keyDown(int key);
    void keyUp(int key);

    void pointerDown(int id, const Vector2& units);
    void pointerMove(int id, const Vector2& units);
    void pointerUp(int id, const Vector2& units);
    /// Ends a press without a click where the pointer was last seen: the release was lost (it
    /// happened outside the window) or the system took the pointer away.
    void pointerCancel(int id);
    /// Whether pointer `id` is down on the UI (not taken by an ad).
    bool pointerHeld(int id) const { return m_down.contains(id); }

    /// Lets go of every key, button and pointer: each control held gets its release, no click.
    void releaseAll();

    KeyBindings& bindings() { return m_bindings; }
    Engine& engine() { return m_engine; }

  private:
    Engine& m_engine;
    KeyBindings m_bindings;
    // Pointers an ad took: their moves and releases go nowhere.
    std::map<int, bool> m_swallowed;
    // Where each pointer that is down was last seen, screen units.
    std::map<int, Vector2> m_down;
};

}  // namespace br
