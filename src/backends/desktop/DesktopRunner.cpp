#include "backends/desktop/DesktopRunner.h"

#include "platform/ads/AdsSdk.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "backends/desktop/AudioMixer.h"
#include "backends/desktop/DemoScene.h"
#include "backends/desktop/DesktopInput.h"
#include "backends/desktop/FramePacer.h"
#include "backends/desktop/FrameStats.h"
#include "backends/desktop/SceneRenderer.h"
#include "backends/desktop/Screenshot.h"
#include "backends/desktop/SystemOpener.h"
#include "backends/desktop/UiRenderer.h"
#include "backends/desktop/UiViewport.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/UiSystem.h"

namespace br {

namespace {

/// The UI canvas every scene lays out on, screen units.
const Vector2 kCanvas{1280, 720};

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

double nowSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

struct SdlSession {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~SdlSession() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

void saveScreenshot(const std::filesystem::path& file, int w, int h) {
    std::string error;
    if (Screenshot::writePng(Screenshot::capture(w, h), file, error))
        Log::info("VIDEO: screenshot saved to " + file.string());
    else
        Log::error("VIDEO: screenshot not saved: " + error);
}

}  // namespace

int DesktopRunner::run(Engine& engine) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error(std::string("VIDEO: no display to open a window on (") + SDL_GetError() + ")");
        SDL_Quit();
        return kNoVideo;
    }
    SdlSession sdl;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::warning(std::string("INPUT: game controllers are not available: ") + SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    sdl.window =
        SDL_CreateWindow("Busride", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!sdl.window) {
        Log::error(std::string("VIDEO: cannot open a window (") + SDL_GetError() + ")");
        return kNoVideo;
    }
    sdl.context = SDL_GL_CreateContext(sdl.window);
    if (!sdl.context) {
        Log::error(std::string("VIDEO: no OpenGL 3.3 context (") + SDL_GetError() + ")");
        return kNoVideo;
    }
    SDL_GL_MakeCurrent(sdl.window, sdl.context);
    if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0 && vsync)
        Log::warning("VIDEO: vsync is not available; the frame cap paces the loop");

    // The canvas and the look of the scene, unless whoever owns the engine made them already.
    std::unique_ptr<RenderSettings> ownSettings;
    if (!RenderSettings::of(engine)) ownSettings = std::make_unique<RenderSettings>(engine);
    std::unique_ptr<UiSystem> ownUi;
    if (!UiSystem::of(engine)) ownUi = std::make_unique<UiSystem>(engine);
    UiSystem& ui = *UiSystem::of(engine);
    ui.setScreenSize(kCanvas);

    SceneRenderer scene;
    UiRenderer hud;
    std::string error;
    if (!scene.init(error) || !hud.init(error)) {
        Log::error("VIDEO: the renderer cannot start: " + error);
        return kNoVideo;
    }
    AudioMixer audio;
    audio.init();
    DesktopInput input(engine);
    // Outbound links go to the system's opener for as long as the window runs.
    SystemOpener opener;
    engine.app().setOpener([&opener](const std::string& url) { opener.open(url); });
    struct OpenerReset {
        Engine& engine;
        ~OpenerReset() { engine.app().setOpener({}); }
    } openerReset{engine};
    input.openControllers();
    if (demo) {
        DemoScene::registerWith(engine);
        engine.loadScene(DemoScene::kName);
    }

    FramePacer pacer(fpsCap);
    FrameStats stats;
    const bool reproducible = !screenshot.empty() && frames > 0;
    const double step = fixedStep > 0 ? fixedStep : (reproducible ? 1.0 / 60.0 : 0.0);
    double last = nowSeconds();
    double firstFrameAt = -1;
    double lastFrameStart = -1;
    std::deque<GLsync> inFlight;
    bool minimised = false;
    bool screenshotAsked = false;
    int64_t n = 0;
    for (bool running = true; running;) {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(sdl.window, &dw, &dh);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(sdl.window, &ww, &wh);
        // Events come in window coordinates; the canvas maps onto the window the same way.
        const UiViewport eventView(kCanvas, ww, wh);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
                fullscreen = !fullscreen;
                SDL_SetWindowFullscreen(sdl.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                continue;
            }
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F12) {
                screenshotAsked = true;
                continue;
            }
            if (e.type == SDL_WINDOWEVENT) {
                const auto ev = e.window.event;
                if (ev == SDL_WINDOWEVENT_MINIMIZED || ev == SDL_WINDOWEVENT_HIDDEN) {
                    if (!minimised) {
                        minimised = true;
                        input.releaseAll();
                        engine.setAppInBackground(true);
                        audio.update(engine);
                    }
                } else if (ev == SDL_WINDOWEVENT_RESTORED || ev == SDL_WINDOWEVENT_SHOWN ||
                           ev == SDL_WINDOWEVENT_MAXIMIZED) {
                    if (minimised) {
                        minimised = false;
                        // A full-screen ad holds the app's focus until it closes; it gives it back.
                        const AdsSdk* ads = AdsSdk::find(engine);
                        if (!ads || !ads->fullScreenAd()) engine.setAppInBackground(false);
                        last = nowSeconds();
                    }
                } else if (ev == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Keys released while another window has focus never arrive here.
                    input.releaseAll();
                }
            }
            input.handle(e, eventView);
        }
        if (!running || engine.app().quitRequested()) break;
        if (minimised) {
            // Off screen the loop waits for the window to come back, as a phone app does.
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }

        if (beforeFrame) beforeFrame(engine, n);
        const double frameStart = nowSeconds();
        const double dt = step > 0 ? step : frameStart - last;
        last = frameStart;
        engine.frame(dt);
        ++n;

        const UiViewport drawView(kCanvas, dw, dh);
        scene.render(engine, dw, dh);
        hud.render(engine, drawView, dw, dh);
        const bool lastFrame = frames >= 0 && n >= frames;
        if (lastFrame && !screenshot.empty()) saveScreenshot(screenshot, dw, dh);
        if (screenshotAsked) {
            screenshotAsked = false;
            const std::filesystem::path folder =
                (dataDir.empty() ? std::filesystem::path(".") : dataDir) / "screenshots";
            saveScreenshot(Screenshot::nextPath(folder), dw, dh);
        }
        SDL_GL_SwapWindow(sdl.window);
        // At most one frame queued on the GPU: without vsync (offscreen, uncapped) a software
        // GPU would otherwise fall behind without bound, in memory and in input lag.
        inFlight.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
        while (inFlight.size() > 1) {
            glClientWaitSync(inFlight.front(), GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
            glDeleteSync(inFlight.front());
            inFlight.pop_front();
        }
        audio.update(engine);
        if (firstFrameAt < 0) firstFrameAt = secondsSinceProcessStart();
        // Frame time is the period from one frame's start to the next one's; the first frames
        // build meshes and textures, so the steady state starts after them.
        if (n > 30 && lastFrameStart > 0) stats.add((frameStart - lastFrameStart) * 1000.0);
        lastFrameStart = frameStart;
        if (lastFrame) break;
        if (const double wait = pacer.waitBeforeFrame(nowSeconds()); wait > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    for (GLsync fence : inFlight)
        glDeleteSync(fence);
    if (printStats) {
        std::printf("desktop frame bench (%dx%d, %s): %s\n", width, height,
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                    stats.report(firstFrameAt, peakResidentKb()).c_str());
        std::printf("last frame: %d draw calls, %d triangles, %d particles, %d UI batches\n",
                    scene.stats().drawCalls, scene.stats().triangles, scene.stats().particles,
                    hud.drawCalls());
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace br
