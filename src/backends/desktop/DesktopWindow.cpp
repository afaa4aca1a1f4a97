/*
 * Opens an SDL window with a GL context and keeps the GPU at most one frame behind the loop.
 * Opening runs in a fixed order: SDL starts, the GL attributes are set, the window is made, then
 * the context. A failed 3.3 core context leads to one more try with a new ES 3.0 window. Each swap
 * queues a fence in the current context, so the fences are deleted before that context goes, both
 * on re-creation and at the end.
 */
#include "backends/desktop/DesktopWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/core/Log.h"

namespace br {

const char* glApiName(GlApi api) {
    return api == GlApi::Es30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}

// Undoes the opening in reverse and copes with one that stopped halfway, since each step is
// skipped when its member is unset.
DesktopWindow::~DesktopWindow() {
    if (m_context) {
        dropFences();
        SDL_GL_DeleteContext(m_context);
    }
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_sdl) SDL_Quit();
}

bool DesktopWindow::createWindow(int width, int height, bool fullscreen, GlApi api) {
    // The attributes count when the window loads its GL library, so they are set before it.
    SDL_GL_ResetAttributes();
    if (api == GlApi::Es30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window =
        SDL_CreateWindow("Busride", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!m_window) {
        Log::error(std::string("VIDEO: cannot open a window (") + SDL_GetError() + ")");
        return false;
    }
    m_api = api;
    return true;
}

bool DesktopWindow::createContext() {
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) return false;
    SDL_GL_MakeCurrent(m_window, m_context);
    // The swap interval applies to the current context, so it is set again for every context made,
    // and only after that context is current.
    if (SDL_GL_SetSwapInterval(m_vsync ? 1 : 0) != 0 && m_vsync)
        Log::warning("VIDEO: vsync is not available; the frame cap paces the loop");
    return true;
}

bool DesktopWindow::open(int width, int height, bool fullscreen, bool vsync, bool gles) {
    // Set before SDL_Init so that the destructor calls SDL_Quit even when starting fails partway.
    m_sdl = true;
    m_vsync = vsync;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error(std::string("VIDEO: no display to open a window on (") + SDL_GetError() + ")");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::warning(std::string("INPUT: game controllers are not available: ") + SDL_GetError());
    if (!createWindow(width, height, fullscreen, gles ? GlApi::Es30 : GlApi::Core33)) return false;
    if (!createContext() && m_api == GlApi::Core33) {
        // The renderer's shaders are GLSL ES 3.00, so a phone's kind of context serves as well.
        Log::warning(std::string("VIDEO: no OpenGL 3.3 core context (") + SDL_GetError() +
                     "); trying OpenGL ES 3.0");
        // The window was created with the core profile's attributes, so it is replaced rather than
        // reused for ES. Clearing the pointer keeps the destructor from destroying it twice if the
        // second window fails.
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
        if (!createWindow(width, height, fullscreen, GlApi::Es30)) return false;
        // The result is not needed here: the check of m_context below covers both tries.
        createContext();
    }
    if (!m_context) {
        Log::error(std::string("VIDEO: no ") + glApiName(m_api) + " context (" + SDL_GetError() + ")");
        return false;
    }
    Log::info(std::string("VIDEO: ") + glApiName(m_api) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

void DesktopWindow::dropFences() {
    for (GLsync fence : m_inFlight)
        glDeleteSync(fence);
    m_inFlight.clear();
}

bool DesktopWindow::recreateContext() {
    if (m_context) {
        dropFences();
        SDL_GL_MakeCurrent(m_window, nullptr);
        SDL_GL_DeleteContext(m_context);
        // If no new context can be made, this stays null and the destructor makes no GL calls.
        m_context = nullptr;
    }
    if (!createContext()) {
        Log::error(std::string("VIDEO: the ") + glApiName(m_api) + " context cannot be made again (" +
                   SDL_GetError() + ")");
        return false;
    }
    return true;
}

void DesktopWindow::windowSize(int& width, int& height) const {
    SDL_GetWindowSize(m_window, &width, &height);
}

void DesktopWindow::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(m_window, &width, &height);
}

void DesktopWindow::setFullscreen(bool on) {
    SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void DesktopWindow::present() {
    SDL_GL_SwapWindow(m_window);
    // At most one frame queued on the GPU: without vsync (offscreen, uncapped) a software GPU
    // would otherwise fall behind without bound, in memory and in input lag.
    m_inFlight.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    // The first frame leaves one fence and does not wait; the second makes two, so the loop waits
    // for the first frame's fence. The flush bit makes sure the fence reaches the GPU. The wait
    // ends after 1,000,000,000 ns, one second, and the fence is then dropped whether or not it was
    // signalled.
    while (m_inFlight.size() > 1) {
        glClientWaitSync(m_inFlight.front(), GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
        glDeleteSync(m_inFlight.front());
        m_inFlight.pop_front();
    }
}

}  // namespace br
