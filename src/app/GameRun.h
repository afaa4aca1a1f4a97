#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/core/Ref.h"
#include "platform/replay/InputScript.h"

namespace br {

class Autopilot;
class Backend;
class Engine;
class PlatformServices;
class Storage;
class InputPlayer;
class Monkey;
struct GameContent;

/// One run of the game as a command line asks for it: the engine with its services and scenes,
/// started in the scene asked for, with scripted or random input, run in a window or headless,
/// and its end-of-run report (state hash, soak counts). The app is this and a parse of argv;
/// tests make one to run exactly what the binary runs. A window is a front end's (FrontEnd.h).
class GameRun {
  public:
    /// `content` must outlive the run; saves go to `dataDir`, in `storage` (the machine's files
    /// when null), which must outlive the run too.
    GameRun(const CommandLine& options, const GameContent& content, const std::filesystem::path& dataDir,
            Storage* storage = nullptr);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    Engine& engine() { return *m_engine; }
    const CommandLine& options() const { return m_options; }
    const std::filesystem::path& dataDir() const { return m_dataDir; }
    const InputPlayer& player() const { return *m_player; }
    /// The autopilot playing the level (--autoplay, or a headless run with nothing else to end it),
    /// or nullptr.
    const Autopilot* autopilot() const { return m_pilot.get(); }
    /// Events to play (a parsed --input script).
    void setScript(std::vector<InputEvent> events);

    /// Runs with no window on the fake clock (or the real one when asked).
    int runHeadless();
    /// Runs on `backend` for the frames the options ask for, with their input.
    int runOn(Backend& backend);
    /// Sets `backend` up to run as runOn() would, for a host that steps it frame by frame
    /// (Backend::start and Backend::step).
    void attach(Backend& backend);

    /// The hash of the world state now (StateHash).
    uint64_t stateHash();
    /// Prints what the options asked to be told at the end (state hash, soak counts, how the
    /// autopilot did) and returns the exit code: `code`, or 1 when the soak saw counts grow across
    /// reloads; with the autopilot, 0 when it met its goal and 1 when not.
    /// A save that cannot be written at the end is an error on stderr naming what was lost; a
    /// headless run that would have ended well then ends with kSaveFailed.
    int finish(int code, std::FILE* out = stdout);
    /// Exit code of a headless run whose progress could not be saved at exit.
    static constexpr int kSaveFailed = 4;
    /// Saves what is pending; when that fails, writes to `err` why, and every key and value lost.
    /// Returns whether everything is saved.
    bool saveAtExit(std::FILE* err);

  private:
    void beforeFrame();
    void startAutoplay(const GameContent& content);
    int finishAutoplay(std::FILE* out) const;

    CommandLine m_options;
    std::filesystem::path m_dataDir;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<PlatformServices> m_services;
    std::unique_ptr<InputPlayer> m_player;
    std::unique_ptr<Monkey> m_monkey;
    Ref<Autopilot> m_pilot;
    /// Wall seconds the headless loop ran (negative until it has).
    double m_wallSeconds = -1;
    int m_errorSink = -1;
    bool m_ranHeadless = false;
    int m_errors = 0;
};

}  // namespace br
