#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace br {

/// What one line of an input script does.
enum class InputAction {
    /// Holds an on-screen control down: a finger on its centre (`press NAME`).
    Press,
    /// Lifts the finger that pressed the control (`release NAME`).
    Release,
    /// Presses and releases at once, a click (`tap NAME`).
    Tap,
    /// Drags the on-foot joystick to a deflection, each axis -1..1; 0 0 lets go (`stick X Y`).
    Stick,
    /// Grabs a control at the top of its rim and turns the finger round its centre by `x`
    /// degrees clockwise; 0 lets go (`turn NAME DEGREES`, the steering wheel).
    Turn,
    /// Presses a control's centre, moves the finger by (x, y) screen units and lifts it
    /// (`drag NAME DX DY`, the look pad).
    Drag,
    /// A device key: down now and up before the next frame (`key NAME`).
    Key,
    /// A device key held down / let go (`keydown NAME`, `keyup NAME`).
    KeyDown,
    KeyUp,
    /// A raw pointer at a screen point given in fractions of the screen, origin bottom-left
    /// (`down ID X Y`, `move ID X Y`, `up ID X Y`); a second down without an up is a lost release.
    PointerDown,
    PointerMove,
    PointerUp,
    /// The app loses / regains the screen (`background`, `foreground`).
    Background,
    Foreground,
    /// The current scene loads again (`reload`).
    Reload,
    /// Taps the close button of the full-screen ad on screen (`closead`); skipped while none is
    /// shown, or while its close button is not yet there.
    CloseAd,
};

/// One timed line of an input script.
struct InputEvent {
    /// Seconds of real time since the run started (the clock pausing and fast-forward do not
    /// stretch), so a script reads like the player's own timeline.
    double time = 0;
    InputAction action = InputAction::Tap;
    /// The control's object name or caption, or the key's name.
    std::string name;
    /// Pointer id of the raw pointer lines.
    int pointer = 0;
    /// Stick deflection, turn in degrees, drag distance, or a raw pointer's screen fractions.
    float x = 0;
    float y = 0;
    /// Line of the script it came from (1-based; 0 for events made by code).
    int line = 0;
};

/// A parsed script: its events in time order (lines at equal times keep their order), and one
/// sentence per refused line ("file:line: what was expected").
struct InputScriptResult {
    std::vector<InputEvent> events;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
    /// Every error, one per line.
    std::string errorText() const;
};

/// Parses an input script. One event a line: `SECONDS VERB ARGUMENTS`, e.g. `2.50 press GO`,
/// `6.00 release GO`, `7.00 tap CAM`, `8.00 stick 0.3 -1.0`, `9.00 key H`. Blank lines and
/// text after `#` are ignored. Times are seconds of real time since the run started, 0 or more,
/// and never go back. A pure function of its text: it touches no file and no engine.
InputScriptResult parseInputScript(std::string_view text, std::string_view fileName);

/// Reads and parses a script file; a file that cannot be read is one error naming it.
InputScriptResult loadInputScript(const std::filesystem::path& file);

/// The script line that reproduces an event (the inverse of parseInputScript for one line).
std::string formatInputEvent(const InputEvent& event);

/// Key code of a key name: a letter or digit ("H", "7"), or "Space", "Escape", "Left", "Right",
/// "Up", "Down", "LeftControl", "RightControl" (any case); 0 for a name that is no key.
int inputKeyCode(std::string_view name);

}  // namespace br
