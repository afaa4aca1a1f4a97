#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/replay/EngineCounts.h"
#include "platform/replay/InputScript.h"

namespace br {

class Engine;
class InputPlayer;

/// Random input for soak runs, played through an InputPlayer (the path a script takes):
/// taps, presses held for a while and presses never released, the same control pressed twice,
/// raw pointers put down twice, stick deflections, turns and drags of any control on screen,
/// key taps and holds, pauses, background and foreground switches, taps on the close button of a
/// full-screen ad, and a reload of the scene every `reloadSeconds`. Its own generator is seeded
/// apart from the engine's, so the game's random numbers stay the game's. After each reload it
/// counts what the engine holds.
class Monkey {
  public:
    Monkey(Engine& engine, InputPlayer& player, uint64_t seed);

    /// Real seconds between scene reloads.
    double reloadSeconds = 20;
    /// The control that pauses the game, tapped now and then; empty: none.
    std::string pauseControl;

    /// Plays this frame's random input (call before each frame, after the player's own).
    void beforeFrame();

    /// One sample a reload, taken on the second frame of the fresh scene.
    struct Sample {
        int reload = 0;
        std::string scene;
        EngineCounts counts;
    };
    const std::vector<Sample>& samples() const { return m_samples; }
    /// Input events played so far.
    int64_t events() const { return m_events; }

    /// Growth from the first reload (the start when there was only one) to the last sample of the
    /// same scene beyond the tolerance
    /// (a few objects, components, calls and routines; memory by a quarter and 32 MB); empty when
    /// nothing grew. Memory may rise while caches fill, so it gets the widest margin.
    std::string growth() const;
    /// Why the run stopped reloading (the last reload lies further back than any ad or
    /// background switch holds the input up); empty while it keeps going. A soak that stalls
    /// checks nothing, so it fails too.
    std::string stall() const;

  private:
    void act();
    void play(InputEvent e);
    std::string randomControl();
    std::string randomHeld();

    Engine& m_engine;
    InputPlayer& m_player;
    Random m_random;
    // Presses to let go later: when, and which control.
    std::vector<std::pair<double, std::string>> m_releases;
    std::vector<std::string> m_held;
    double m_foregroundAt = -1;
    double m_closeAdAt = -1;
    double m_nextReload = 0;
    double m_lastReload = 0;
    int m_reloads = 0;
    int64_t m_sampleFrame = -1;
    int64_t m_events = 0;
    std::vector<Sample> m_samples;
};

}  // namespace br
