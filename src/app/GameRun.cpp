#include "app/GameRun.h"

#include "autoplay/AutopilotSetup.h"
#include "backends/headless/HeadlessRunner.h"
#include "content/ContentError.h"
#include "content/GameContent.h"
#include "content/GamePlayScene.h"
#include "content/SceneCatalog.h"
#include "driving/StartAtTheWheel.h"
#include "gameplay/SaveFailureToast.h"
#include "gameplay/SavedKeys.h"
#include "platform/PlatformServices.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/FillSchedule.h"
#include "platform/core/AppServices.h"
#include "platform/core/Clock.h"
#include "platform/core/DataDir.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessStatics.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SettingsStore.h"
#include "platform/render/RenderSettings.h"
#include "platform/replay/InputPlayer.h"
#include "platform/replay/Monkey.h"
#include "platform/replay/StateHash.h"

namespace br {

GameRun::GameRun(const CommandLine& options, const GameContent& content, const std::filesystem::path& dataDir,
                 Storage* storage)
    : m_options(options), m_dataDir(dataDir) {
    // A run is a cold start: every process-wide static starts as when the app opens, whatever an
    // earlier run in this process left. Each class registers its own reset.
    ProcessStatics::resetAll();
    EngineConfig config;
    config.settingsFile = dataDir / kSettingsFileName;
    config.storage = storage;
    config.seed = options.seed;
    m_engine = std::make_unique<Engine>(config);
    m_services = std::make_unique<PlatformServices>(*m_engine);
    Engine& engine = *m_engine;
    SaveFailureToast::watch(engine);
    if (!options.ads.empty()) {
        std::string error;
        if (auto ads = parseAdsOption(options.ads, error))
            AdsSdk::ensure(engine).setDefaultSchedule(*ads);
        else
            Log::error("ADS: " + error);
    }
    registerScenes(engine, content);

    // A quality asked for is saved as the settings screen saves it, and drawn at from the first frame.
    if (options.graphics) engine.settings().setInt(SavedKeys::kGraphics, static_cast<int32_t>(*options.graphics));
    const bool autoplay = options.autoplayWanted();
    // Jumping straight into a level writes what the menus would have written.
    if (options.level || options.bus || autoplay) {
        if (options.level) engine.settings().setInt(SavedKeys::kLevelNo, *options.level);
        if (options.bus) engine.settings().setInt(SavedKeys::kSelectedBus, *options.bus);
        engine.loadScene(SceneName::kGamePlay);
    } else {
        // A plain start is the player's: the splash, then the menus.
        engine.loadScene(SceneIndex::kStart);
    }

    if (options.drive) {
        SceneObject& quick = engine.createObject("StartAtTheWheel");
        quick.addComponent<StartAtTheWheel>().cruise = options.cruise;
        engine.keepAlive(quick);
    }
    if (autoplay) startAutoplay(content);

    m_player = std::make_unique<InputPlayer>(engine);
    if (options.monkey) {
        // A soak fails on any error the game logs, not only on a crash.
        m_errorSink = Log::addSink([this](const LogEntry& entry) {
            if (entry.level == LogLevel::Error) ++m_errors;
        });
        m_monkey = std::make_unique<Monkey>(engine, *m_player, *options.monkey);
        m_monkey->pauseControl = GamePlayScene::kPauseButton;
    }
}

GameRun::~GameRun() {
    if (m_errorSink >= 0) Log::removeSink(m_errorSink);
    // Objects go before the services they use, and both before the engine.
    m_monkey.reset();
    m_player.reset();
    m_services.reset();
}

// The autopilot plays the level being opened and prints its progress; headless, the run ends
// with it, in a window a little after it so the result panel can be seen.
void GameRun::startAutoplay(const GameContent& content) {
    const auto goal =
        m_options.autoplayFail == "water" ? AutopilotGoal::FailInWater : AutopilotGoal::Complete;
    Autopilot& pilot = AutopilotSetup::create(*m_engine, content, goal);
    pilot.novice = m_options.novice;
    pilot.quitAfter = m_options.headless ? 0 : 3;
    pilot.onProgress = [](const std::string& line) {
        std::printf("autoplay: %s\n", line.c_str());
        std::fflush(stdout);
    };
    m_pilot = &pilot;
    if (!m_options.autoplay)
        std::printf("autoplay: a headless start with no --frames plays the level by autopilot\n");
}

int GameRun::finishAutoplay(std::FILE* out) const {
    const AutopilotResult& r = m_pilot->result();
    if (m_wallSeconds >= 0) std::fprintf(out, "autoplay: %.2f s of wall time\n", m_wallSeconds);
    if (!r.finished) {
        std::fprintf(out, "autoplay: stopped before the end (%d stops served)\n", r.stopsServed());
        return 1;
    }
    std::fprintf(out, "autoplay: %s after %.1f s of game time\n", r.succeeded ? "done" : "FAILED",
                 r.gameSeconds);
    return r.succeeded ? 0 : 1;
}

void GameRun::setScript(std::vector<InputEvent> events) {
    m_player->setScript(std::move(events));
}

void GameRun::beforeFrame() {
    // The command line's quality holds for the whole run, whatever a scene sets.
    if (m_options.graphics)
        if (RenderSettings* render = RenderSettings::of(*m_engine))
            render->setGraphics(GraphicsOptions::forQuality(*m_options.graphics));
    m_player->beforeFrame();
    if (m_monkey) m_monkey->beforeFrame();
}

int GameRun::runHeadless() {
    HeadlessRunner runner;
    SteadyClock wall;
    if (m_options.realClock) runner.clock = &wall;
    const double started = wall.now();
    m_ranHeadless = true;
    const int code = runOn(runner);
    m_wallSeconds = wall.now() - started;
    return code;
}

int GameRun::runOn(Backend& backend) {
    attach(backend);
    return backend.run(*m_engine);
}

void GameRun::attach(Backend& backend) {
    backend.frames = m_options.frames;
    backend.beforeFrame = [this](Engine&, int64_t) { beforeFrame(); };
}

uint64_t GameRun::stateHash() {
    return StateHash::of(*m_engine);
}

int GameRun::finish(int code, std::FILE* out) {
    if (m_pilot) code = finishAutoplay(out);
    if (m_options.stateHash) std::fprintf(out, "state hash: %s\n", StateHash::text(stateHash()).c_str());
    if (m_monkey) {
        const auto& samples = m_monkey->samples();
        std::fprintf(out, "monkey: %lld frames, %lld input events, %zu reloads, %d quits refused\n",
                     static_cast<long long>(m_engine->time().frameCount),
                     static_cast<long long>(m_monkey->events()), samples.empty() ? 0 : samples.size() - 1,
                     m_engine->app().refusedQuits());
        auto print = [&](const char* when, const Monkey::Sample& s) {
            std::fprintf(out, "%s (%s): %s\n", when, s.scene.c_str(), s.counts.text().c_str());
        };
        if (!samples.empty()) print("at start", samples.front());
        if (samples.size() >= 2) print("first reload", samples[1]);
        if (samples.size() >= 3) print("last reload", samples.back());
        if (std::string grew = m_monkey->growth(); !grew.empty()) {
            std::fprintf(out, "monkey: counts grew across reloads: %s\n", grew.c_str());
            if (code == 0) code = 1;
        }
        if (std::string stalled = m_monkey->stall(); !stalled.empty()) {
            std::fprintf(out, "monkey: %s\n", stalled.c_str());
            if (code == 0) code = 1;
        }
        if (m_errors > 0) {
            std::fprintf(out, "monkey: %d error lines in the log\n", m_errors);
            if (code == 0) code = 1;
        }
    }
    std::fflush(out);
    if (!saveAtExit(stderr) && m_ranHeadless && code == 0) code = kSaveFailed;
    return code;
}

bool GameRun::saveAtExit(std::FILE* err) {
    SettingsStore& store = m_engine->settings();
    if (store.flush()) return true;
    // The last chance to keep the run's progress is gone: say what the player loses, by key and
    // value, so it can be put back by hand.
    std::string lost;
    for (const std::string& key : store.unsavedKeys())
        lost += (lost.empty() ? "" : ", ") + printable(key, 80) + "=" + std::to_string(store.getInt(key));
    const std::string reason = store.lastFailure().empty() ? "saving is blocked" : store.lastFailure();
    std::fprintf(err, "busride: error: progress could not be saved to %s at exit (%s); lost: %s\n",
                 printable(store.file().string(), 320).c_str(), reason.c_str(),
                 lost.empty() ? "changes of this run" : lost.c_str());
    std::fflush(err);
    return false;
}

}  // namespace br
