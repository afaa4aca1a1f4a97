#include "backends/desktop/DesktopRunner.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "art/DemoScene.h"
#include "backends/desktop/DesktopWindow.h"
#include "backends/desktop/FramePacer.h"
#include "backends/desktop/FrameStats.h"
#include "backends/desktop/NetworkCheck.h"
#include "backends/desktop/Screenshot.h"
#include "backends/desktop/SystemOpener.h"
#include "backends/desktop/audio/AudioMixer.h"
#include "backends/gl/SceneRenderer.h"
#include "backends/desktop/input/DesktopInput.h"
#include "backends/gl/ui/UiRenderer.h"
#include "backends/gl/ui/UiViewport.h"
#include "platform/ads/AdsSdk.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Storage.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace br {

namespace {

/// How long the toast saying why a screenshot failed stays up, real seconds.
constexpr float kScreenshotToastSeconds = 4;

/// The UI's font: the bold face, else the regular one.
constexpr const char* kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
/// Far more than a font of the UI's letters weighs (the bold face is about 700 KB).
constexpr size_t kMaxFontBytes = size_t{16} << 20;

// The bytes of the first of the UI's font files that can be read; empty when none can (the HUD
// then says so once and draws no text).
std::string readUiFont() {
    for (const char* file : kFontFiles) {
        std::string bytes, error;
        if (FileStorage::machine().read(file, kMaxFontBytes, bytes, error) == Storage::ReadStatus::Ok)
            return bytes;
    }
    return {};
}

// Seconds since this process started, from the kernel's own record of its start.
double secondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    unsigned long long start = 0;
    // Field 3 is the state; the start time is field 22.
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22) start = std::stoull(field);
    double uptime = 0;
    std::ifstream("/proc/uptime") >> uptime;
    return uptime - static_cast<double>(start) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Processor time of every thread of the process (the software GPU's included), seconds.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double nowSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

/// One run of the desktop loop: the window, the renderers, sound and input, and the loop's state.
class DesktopLoop {
  public:
    DesktopLoop(DesktopRunner& options, Engine& engine) : m_options(options), m_engine(engine) {}
    /// The engine's outbound links stop at the end of the run with the window.
    ~DesktopLoop() { m_engine.app().setOpener({}); }

    /// Opens the window and starts what draws, sounds and reads input; false when there is no
    /// display or GL (the reason is logged).
    bool open();
    /// Handles the events waiting; false once the player or the game quits.
    bool pumpEvents();
    /// While the window is minimised the loop waits for it to come back, as a phone app does.
    bool waitWhileMinimised();
    /// Throws the GL context away and makes a new one, and the renderers rebuild in it;
    /// false (reason logged) when that fails.
    bool recreateContext();
    /// Whether the context is to be lost before the coming frame.
    bool contextLossDue() const { return m_frames == m_options.loseContextAtFrame; }
    /// Real seconds of the coming frame, from the wall clock or the fixed step.
    double frameStep();
    /// Draws the scene and the HUD into the back buffer.
    void draw();
    /// Saves the screenshots asked for; false when the one of `--screenshot` could not be saved.
    bool saveScreenshots();
    /// Shows the frame, plays its sound and records its time.
    void present();
    /// Whether the frames asked for are done.
    bool lastFrame() const { return m_options.frames >= 0 && m_frames >= m_options.frames; }
    /// Counts the frame the engine just ran.
    void frameDone() { ++m_frames; }
    int64_t framesDone() const { return m_frames; }
    /// Waits out the rest of the frame at the frame-rate cap.
    void pace();
    /// Prints the frame-time figures (benchmarks).
    void printStats() const;

  private:
    void onWindowEvent(const SDL_WindowEvent& event);
    /// Gives the UI the canvas and safe area of the window's present size and lays it out.
    void fitCanvas();

    DesktopRunner& m_options;
    Engine& m_engine;
    // Declared first so that it goes last: everything below draws through its GL context.
    DesktopWindow m_window;
    std::unique_ptr<RenderSettings> m_ownSettings;
    std::unique_ptr<UiSystem> m_ownUi;
    SceneRenderer m_scene;
    UiRenderer m_hud;
    AudioMixer m_audio;
    std::unique_ptr<DesktopInput> m_input;
    SystemOpener m_opener;
    FramePacer m_pacer{60};
    FrameStats m_stats;
    /// Draw calls of each measured frame, scene and UI together.
    FrameStats m_drawCalls;

    double m_step = 0;
    double m_last = 0;
    double m_frameStart = 0;
    double m_lastFrameStart = -1;
    double m_firstFrameAt = -1;
    /// Processor time used when the measured frames began, and how many there were since.
    double m_cpuAtStart = -1;
    int64_t m_measuredFrames = 0;
    bool m_minimised = false;
    bool m_screenshotAsked = false;
    int64_t m_frames = 0;
    int m_drawWidth = 0, m_drawHeight = 0;
};

bool DesktopLoop::open() {
    if (!m_window.open(m_options.width, m_options.height, m_options.fullscreen, m_options.vsync,
                       m_options.gles))
        return false;
    // The canvas and the look of the scene, unless whoever owns the engine made them already.
    if (!RenderSettings::of(m_engine)) m_ownSettings = std::make_unique<RenderSettings>(m_engine);
    if (!UiSystem::of(m_engine)) m_ownUi = std::make_unique<UiSystem>(m_engine);
    fitCanvas();

    std::string error;
    if (!m_scene.init(error) || !m_hud.init(readUiFont(), error)) {
        Log::error("VIDEO: the renderer cannot start: " + error);
        return false;
    }
    m_audio.init();
    m_input = std::make_unique<DesktopInput>(m_engine);
    m_input->openControllers();
    // Outbound links go to the system's opener for as long as the window runs.
    m_engine.app().setOpener([this](const std::string& url) { m_opener.open(url); });
    // The start scene takes its offline path when the machine has no network.
    m_engine.app().setNetworkReachable(NetworkCheck::reachable());
    if (m_options.demo) {
        DemoScene::registerWith(m_engine);
        m_engine.loadScene(DemoScene::kName);
    }
    m_pacer.setCap(m_options.fpsCap);
    // A picture after a set number of frames is the same every run; a measured run covers the
    // same stretch of play however fast the machine draws, so both step 1/60 s a frame.
    const bool reproducible = !m_options.screenshot.empty() && m_options.frames > 0;
    const bool fixed = reproducible || m_options.printStats;
    m_step = m_options.fixedStep > 0 ? m_options.fixedStep : (fixed ? 1.0 / 60.0 : 0.0);
    m_last = nowSeconds();
    return true;
}

bool DesktopLoop::pumpEvents() {
    int ww = 0, wh = 0;
    m_window.windowSize(ww, wh);
    fitCanvas();
    // Events come in window coordinates; the canvas covers the window the same way.
    const UiViewport eventView(UiSystem::of(m_engine)->screenSize(), ww, wh);
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) running = false;
        if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
            m_options.fullscreen = !m_options.fullscreen;
            m_window.setFullscreen(m_options.fullscreen);
            continue;
        }
        if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F12) {
            m_screenshotAsked = true;
            continue;
        }
        m_input->handle(e, eventView);
        if (e.type == SDL_WINDOWEVENT) onWindowEvent(e.window);
    }
    return running && !m_engine.app().quitRequested();
}

void DesktopLoop::onWindowEvent(const SDL_WindowEvent& event) {
    const auto ev = event.event;
    if (ev == SDL_WINDOWEVENT_MINIMIZED || ev == SDL_WINDOWEVENT_HIDDEN) {
        if (!m_minimised) {
            m_minimised = true;
            m_engine.setAppInBackground(true);
            m_audio.update(m_engine);
        }
    } else if (ev == SDL_WINDOWEVENT_RESTORED || ev == SDL_WINDOWEVENT_SHOWN ||
               ev == SDL_WINDOWEVENT_MAXIMIZED) {
        if (m_minimised) {
            m_minimised = false;
            // A full-screen ad holds the app's focus until it closes; it gives it back.
            const AdsSdk* ads = AdsSdk::find(m_engine);
            if (!ads || !ads->fullScreenAd()) m_engine.setAppInBackground(false);
            m_last = nowSeconds();
        }
    }
}

void DesktopLoop::fitCanvas() {
    m_window.drawableSize(m_drawWidth, m_drawHeight);
    fitUiToFramebuffer(*UiSystem::of(m_engine), m_drawWidth, m_drawHeight, m_options.safeArea);
}

bool DesktopLoop::waitWhileMinimised() {
    if (!m_minimised) return false;
    SDL_WaitEventTimeout(nullptr, 100);
    return true;
}

bool DesktopLoop::recreateContext() {
    // On a phone the context is already gone when the app hears of it, so nothing made in it is
    // deleted through GL: the renderers forget their objects, then build them in the new one.
    m_scene.contextLost();
    m_hud.contextLost();
    if (!m_window.recreateContext()) return false;
    std::string error;
    if (!m_scene.init(error) || !m_hud.initCanvas(error)) {
        Log::error("VIDEO: the renderer cannot start again in the new GL context: " + error);
        return false;
    }
    Log::info("VIDEO: the GL context was made again and the renderer rebuilt in it");
    return true;
}

double DesktopLoop::frameStep() {
    m_frameStart = nowSeconds();
    const double dt = m_step > 0 ? m_step : m_frameStart - m_last;
    m_last = m_frameStart;
    return dt;
}

void DesktopLoop::draw() {
    fitCanvas();
    const UiViewport drawView(UiSystem::of(m_engine)->screenSize(), m_drawWidth, m_drawHeight);
    m_scene.render(m_engine, m_drawWidth, m_drawHeight);
    m_hud.render(m_engine, drawView, m_drawWidth, m_drawHeight);
    m_options.wrappedTexts = m_hud.wrappedTexts();
}

bool DesktopLoop::saveScreenshots() {
    std::string error;
    if (lastFrame() && !m_options.screenshot.empty()) {
        if (!Screenshot::writePng(Screenshot::capture(m_drawWidth, m_drawHeight), m_options.screenshot,
                                  error)) {
            Log::error("VIDEO: screenshot not saved: " + error);
            return false;
        }
        Log::info("VIDEO: screenshot saved to " + m_options.screenshot.string());
    }
    if (m_screenshotAsked) {
        m_screenshotAsked = false;
        const std::filesystem::path folder =
            (m_options.dataDir.empty() ? std::filesystem::path(".") : m_options.dataDir) / "screenshots";
        const std::filesystem::path file = Screenshot::nextPath(folder);
        if (Screenshot::writePng(Screenshot::capture(m_drawWidth, m_drawHeight), file, error)) {
            Log::info("VIDEO: screenshot saved to " + file.string());
        } else {
            // In play the player is told on screen; the game goes on.
            Log::error("VIDEO: screenshot not saved: " + error);
            if (UiSystem* ui = UiSystem::of(m_engine))
                ui->showToast("Screenshot not saved: " + error, kScreenshotToastSeconds,
                              ui->screenPoint(0.5f, 0.2f));
        }
    }
    return true;
}

void DesktopLoop::present() {
    m_window.present();
    m_audio.update(m_engine);
    if (m_firstFrameAt < 0) m_firstFrameAt = secondsSinceProcessStart();
    // Frame time is the period from one frame's start to the next one's; the first frames build
    // meshes and textures, so the steady state starts after them.
    if (m_frames > 30 && m_lastFrameStart > 0) {
        m_stats.add((m_frameStart - m_lastFrameStart) * 1000.0);
        m_drawCalls.add(m_scene.stats().drawCalls + m_hud.drawCalls());
        if (m_cpuAtStart < 0)
            m_cpuAtStart = processCpuSeconds();
        else
            ++m_measuredFrames;
    }
    m_lastFrameStart = m_frameStart;
}

void DesktopLoop::pace() {
    if (const double wait = m_pacer.waitBeforeFrame(nowSeconds()); wait > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void DesktopLoop::printStats() const {
    if (!m_options.printStats) return;
    std::printf("desktop frame bench (%dx%d, %s, %s): %s\n", m_options.width, m_options.height,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), glApiName(m_window.api()),
                m_stats.report(m_firstFrameAt, peakResidentKb()).c_str());
    // Processor time per frame does not depend on what else the machine runs, as long as a
    // software GPU is what draws.
    if (m_measuredFrames > 0)
        std::printf("processor time per frame (all threads): %.2f ms\n",
                    (processCpuSeconds() - m_cpuAtStart) * 1000.0 / static_cast<double>(m_measuredFrames));
    if (m_step > 0) std::printf("game time per frame: %.2f ms, fixed\n", m_step * 1000.0);
    std::printf("draw calls per frame: median %.0f, max %.0f (scene and UI)\n", m_drawCalls.percentile(50),
                m_drawCalls.percentile(100));
    std::printf("last frame: %d draw calls, %d triangles, %d particles, %d UI batches\n",
                m_scene.stats().drawCalls, m_scene.stats().triangles, m_scene.stats().particles,
                m_hud.drawCalls());
    std::fflush(stdout);
}

DesktopRunner::DesktopRunner() = default;
DesktopRunner::~DesktopRunner() = default;

int DesktopRunner::open(Engine& engine) {
    m_loop = std::make_unique<DesktopLoop>(*this, engine);
    return m_loop->open() ? 0 : kNoVideo;
}

bool DesktopRunner::pumpEvents(Engine&) {
    return m_loop->pumpEvents();
}

bool DesktopRunner::waitWhilePaused(Engine&) {
    return m_loop->waitWhileMinimised();
}

int DesktopRunner::restoreContext(Engine&) {
    return m_loop->contextLossDue() && !m_loop->recreateContext() ? kNoVideo : 0;
}

double DesktopRunner::frameStep(Engine&) {
    return m_loop->frameStep();
}

int DesktopRunner::present(Engine&) {
    const bool drawn = m_loop->framesDone() >= drawFrom;
    m_loop->frameDone();
    if (!drawn) return 0;
    m_loop->draw();
    if (!m_loop->saveScreenshots()) return kScreenshotFailed;
    m_loop->present();
    return 0;
}

void DesktopRunner::pace(Engine&) {
    m_loop->pace();
}

void DesktopRunner::close(Engine&, int code) {
    // The figures are of a run that went to its end.
    if (code == 0 && m_loop) m_loop->printStats();
    m_loop.reset();
}

bool DesktopRunner::showMessage(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace br
