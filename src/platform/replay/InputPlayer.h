#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/replay/InputScript.h"

namespace br {

class Engine;
class UiElement;

/// Plays input events through the same doors a player's input comes in by: on-screen controls
/// are pressed with pointers on the engine's UiSystem at the control's place on screen (so a
/// panel on top takes the press, a hidden button is not there), keys go into `Engine::input()`,
/// and focus changes go to `Engine::setAppInBackground`. It never moves an object.
///
/// Call beforeFrame() before each engine frame: it plays every event whose time (real seconds
/// since the run started) has come.
class InputPlayer {
  public:
    explicit InputPlayer(Engine& engine) : m_engine(engine) {}

    /// Events to play, in time order (as parseInputScript gives them).
    void setScript(std::vector<InputEvent> events);
    /// Lifts keys tapped last frame, then plays the events that are due.
    void beforeFrame();
    /// Carries out one event now.
    void apply(const InputEvent& event);
    /// Every scripted event has been played.
    bool finished() const { return m_next >= m_events.size(); }

    /// Lets go of every pointer (each control hears its release, none clicks) and every key this
    /// player holds, as when the app loses the screen.
    void releaseAll();

    /// Events carried out / skipped because their control was not on screen.
    size_t played() const { return m_played; }
    size_t skipped() const { return m_skipped; }

    /// The active control a script line names: an element taking pointers whose object is
    /// called `name`, else a button with that caption (any case); nullptr when none is on screen.
    static UiElement* findControl(const Engine& engine, const std::string& name);

  private:
    struct Finger {
        int pointer = 0;
        Vector2 position{0, 0};
        /// Degrees the finger has turned round the control (turn).
        float turned = 0;
    };

    bool pressControl(const InputEvent& e);
    bool releaseControl(const InputEvent& e);
    bool tapControl(const InputEvent& e);
    bool stick(const InputEvent& e);
    bool turn(const InputEvent& e);
    bool drag(const InputEvent& e);
    bool pointer(const InputEvent& e);
    void key(const InputEvent& e);
    void setBackground(bool background);
    void reload();
    bool closeAd();
    void down(Finger& finger, const Vector2& at);
    void move(Finger& finger, const Vector2& to);
    void up(int pointer, const Vector2& at);
    int newPointer() { return m_nextPointer++; }

    Engine& m_engine;
    std::vector<InputEvent> m_events;
    size_t m_next = 0;
    size_t m_played = 0;
    size_t m_skipped = 0;
    // Fingers held on named controls ("stick" for the joystick), by lower-case name.
    std::map<std::string, Finger> m_held;
    // Raw pointers held down, by their script id, with their last place.
    std::map<int, Vector2> m_raw;
    std::set<int> m_keysHeld;
    std::vector<int> m_keysToLift;
    // Named presses use ids above the raw pointers' range.
    int m_nextPointer = 100;
};

}  // namespace br
