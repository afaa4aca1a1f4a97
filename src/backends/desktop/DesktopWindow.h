#pragma once

#include <deque>
#include <string>

struct SDL_Window;
typedef struct __GLsync* GLsync;

namespace br {

/// Which OpenGL the window's context speaks.
enum class GlApi {
    /// Desktop OpenGL 3.3, core profile.
    Core33,
    /// OpenGL ES 3.0, what a phone gives.
    Es30,
};

/// The SDL window with its GL context (desktop OpenGL 3.3 core, or OpenGL ES 3.0 as on a phone):
/// opens both, reports their sizes, switches full screen and shows each finished frame. Closes
/// them and SDL when it goes.
class DesktopWindow {
  public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// Starts SDL's video and opens the window and its context; false with the reason logged when
    /// there is no display or no GL. Asks for OpenGL ES 3.0 when `gles` is set; otherwise for
    /// OpenGL 3.3 core, and for ES 3.0 when that cannot be had.
    bool open(int width, int height, bool fullscreen, bool vsync, bool gles);

    /// Throws the GL context away and makes a new one of the same kind on the same window, as a
    /// phone does when the app went to the background and lost its context. Everything made in
    /// the old context is gone; false (reason logged) when no new context can be made.
    bool recreateContext();

    GlApi api() const { return m_api; }

    /// Size of the window in screen coordinates (what input events use).
    void windowSize(int& width, int& height) const;
    /// Size of what is drawn, in pixels (larger than the window on a high-density screen).
    void drawableSize(int& width, int& height) const;
    void setFullscreen(bool on);

    /// Shows the frame drawn, keeping at most one frame queued on the GPU.
    void present();

  private:
    bool createWindow(int width, int height, bool fullscreen, GlApi api);
    bool createContext();
    void dropFences();

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_sdl = false;
    bool m_vsync = true;
    GlApi m_api = GlApi::Core33;
    std::deque<GLsync> m_inFlight;
};

/// "OpenGL 3.3 core" or "OpenGL ES 3.0", for log lines and reports.
const char* glApiName(GlApi api);

}  // namespace br
