#pragma once

#include <deque>
#include <string>

struct SDL_Window;
typedef struct __GLsync* GLsync;

namespace br {

/// The SDL window with its OpenGL 3.3 context: opens both, reports their sizes, switches full
/// screen and shows each finished frame. Closes them and SDL when it goes.
class DesktopWindow {
  public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// Starts SDL's video and opens the window and its context; false with the reason logged when
    /// there is no display or no OpenGL 3.3.
    bool open(int width, int height, bool fullscreen, bool vsync);

    /// Size of the window in screen coordinates (what input events use).
    void windowSize(int& width, int& height) const;
    /// Size of what is drawn, in pixels (larger than the window on a high-density screen).
    void drawableSize(int& width, int& height) const;
    void setFullscreen(bool on);

    /// Shows the frame drawn, keeping at most one frame queued on the GPU.
    void present();

  private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_sdl = false;
    std::deque<GLsync> m_inFlight;
};

}  // namespace br
